/*
 * Loads an animation graph and checks it before use. The Reflect methods name the authored fields,
 * and OnLoaded then turns the names in them into indices, collects the list of bones and throws a
 * ContentError at the first fault. Animator indexes its arrays with these results and divides by
 * the durations without checks of its own, so a rule dropped here has to be kept there. Parameters
 * are checked first, then states, then transitions, since each step looks up names from those
 * before it.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

REGISTER_ASSET(AnimatorController);

const char* ToString(AnimParamType _Type)
{
    switch (_Type)
    {
    case AnimParamType::Float:
        return "Float";
    case AnimParamType::Bool:
        return "Bool";
    case AnimParamType::Trigger:
        return "Trigger";
    }
    // Reached only by a value outside the enum, as the switch covers each named one.
    return "?";
}

const char* ToString(AnimProperty _Property)
{
    switch (_Property)
    {
    case AnimProperty::Position:
        return "Position";
    case AnimProperty::Rotation:
        return "Rotation";
    case AnimProperty::Scale:
        return "Scale";
    }
    return "?";
}

const char* ToString(AnimConditionMode _Mode)
{
    switch (_Mode)
    {
    case AnimConditionMode::Greater:
        return "Greater";
    case AnimConditionMode::Less:
        return "Less";
    case AnimConditionMode::If:
        return "If";
    case AnimConditionMode::IfNot:
        return "IfNot";
    }
    return "?";
}

void AnimParameter::Reflect(Reflector& _R)
{
    _R.Field("m_Name", m_Name);
    _R.Field("m_Type", m_Type);
    _R.Field("m_Default", m_Default);
}

// m_BoneIndex is left out because OnLoaded derives it from m_Bone; the same goes for the other
// index members below.
void AnimTrack::Reflect(Reflector& _R)
{
    _R.Field("m_Bone", m_Bone);
    _R.Field("m_Property", m_Property);
    _R.Field("m_X", m_X);
    _R.Field("m_Y", m_Y);
    _R.Field("m_Z", m_Z);
}

void AnimState::Reflect(Reflector& _R)
{
    _R.Field("m_Name", m_Name);
    _R.Field("m_Duration", m_Duration);
    _R.Field("m_Loop", m_Loop);
    _R.Field("m_Speed", m_Speed);
    _R.Field("m_SpeedParameter", m_SpeedParameter);
    _R.Field("m_Tracks", m_Tracks);
}

void AnimCondition::Reflect(Reflector& _R)
{
    _R.Field("m_Parameter", m_Parameter);
    _R.Field("m_Mode", m_Mode);
    _R.Field("m_Threshold", m_Threshold);
}

void AnimTransition::Reflect(Reflector& _R)
{
    _R.Field("m_From", m_From);
    _R.Field("m_To", m_To);
    _R.Field("m_Trigger", m_Trigger);
    _R.Field("m_Conditions", m_Conditions);
    _R.Field("m_ExitTime", m_ExitTime);
    _R.Field("m_Duration", m_Duration);
    _R.Field("m_CanTransitionToSelf", m_CanTransitionToSelf);
}

void AnimatorController::Reflect(Reflector& _R)
{
    _R.Field("m_DefaultState", m_DefaultState);
    _R.Field("m_Parameters", m_Parameters);
    _R.Field("m_States", m_States);
    _R.Field("m_Transitions", m_Transitions);
}

// Returns the first match or -1. OnLoaded relies on getting the first one to detect duplicates.
int AnimatorController::FindState(std::string_view _Name) const
{
    for (size_t i = 0; i < m_States.size(); ++i)
        if (m_States[i].m_Name == _Name)
            return int(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view _Name) const
{
    for (size_t i = 0; i < m_Parameters.size(); ++i)
        if (m_Parameters[i].m_Name == _Name)
            return int(i);
    return -1;
}

// A failure leaves by exception, with the indices and bones resolved so far still in place.
void AnimatorController::OnLoaded()
{
    // This never returns, so the code after a failed check may rely on what was checked.
    auto fail = [this](const std::string& _Where, const std::string& _What)
    {
        throw ContentError("assets/" + GetPath() + ".json: AnimatorController " + GetPath() + ": " + _Where +
                           ": " + _What);
    };
    // Builds the place named in a message, such as m_States[2].m_Duration, or m_States[2] without
    // a field.
    auto at = [](const char* _List, size_t _Index, const char* _Field = nullptr)
    {
        return std::string(_List) + "[" + std::to_string(_Index) + "]" +
               (_Field ? std::string(".") + _Field : "");
    };
    auto finite = [](float _V) { return std::isfinite(_V); };

    if (m_States.empty())
        fail("m_States", "a controller needs at least one state");

    for (size_t i = 0; i < m_Parameters.size(); ++i)
    {
        const AnimParameter& p = m_Parameters[i];
        if (p.m_Name.empty())
            fail(at("m_Parameters", i, "m_Name"), "a parameter needs a name");
        // The lookup gives the first entry of that name: if entries 1 and 3 share one, entry 3
        // finds 1 and fails.
        if (FindParameter(p.m_Name) != int(i))
            fail(at("m_Parameters", i, "m_Name"), "\"" + p.m_Name + "\" is declared twice");
        if (!finite(p.m_Default))
            fail(at("m_Parameters", i, "m_Default"), "the default is not a finite number");
    }

    // The list is rebuilt from the tracks, so a repeated load does not keep old bones.
    m_Bones.clear();
    for (size_t i = 0; i < m_States.size(); ++i)
    {
        AnimState& s = m_States[i];
        if (s.m_Name.empty())
            fail(at("m_States", i, "m_Name"), "a state needs a name");
        if (FindState(s.m_Name) != int(i))
            fail(at("m_States", i, "m_Name"), "\"" + s.m_Name + "\" is declared twice");
        // Animator::Advance divides by the duration, so 0 cannot be let through.
        if (!finite(s.m_Duration) || s.m_Duration <= 0.f)
            fail(at("m_States", i, "m_Duration"), "the duration must be a number above 0");
        if (!finite(s.m_Speed) || s.m_Speed < 0.f)
            fail(at("m_States", i, "m_Speed"), "the speed must be a number of at least 0");
        s.m_SpeedParameterIndex = -1;
        if (!s.m_SpeedParameter.empty())
        {
            s.m_SpeedParameterIndex = FindParameter(s.m_SpeedParameter);
            // The order matters: the type is read only once the index is known not to be -1.
            if (s.m_SpeedParameterIndex < 0 ||
                m_Parameters[size_t(s.m_SpeedParameterIndex)].m_Type != AnimParamType::Float)
                fail(at("m_States", i, "m_SpeedParameter"),
                     "\"" + s.m_SpeedParameter + "\" is not a declared float parameter");
        }
        for (size_t k = 0; k < s.m_Tracks.size(); ++k)
        {
            AnimTrack& track = s.m_Tracks[k];
            if (track.m_Bone.empty())
                fail(at("m_States", i) + "." + at("m_Tracks", k, "m_Bone"), "a track needs a bone path");
            auto bone = std::find(m_Bones.begin(), m_Bones.end(), track.m_Bone);
            // For a new path the iterator is the end, so the distance equals the size, which is
            // the place push_back gives it: with two bones listed the third gets 2. It is computed
            // before push_back, which may invalidate the iterator. Tracks that share a path share
            // the index.
            track.m_BoneIndex = int(bone - m_Bones.begin());
            if (bone == m_Bones.end())
                m_Bones.push_back(track.m_Bone);
            for (const AnimationCurve* curve : {&track.m_X, &track.m_Y, &track.m_Z})
                for (const Keyframe& key : curve->Keys())
                    if (!finite(key.time) || !finite(key.value) || !finite(key.inTangent) ||
                        !finite(key.outTangent))
                        fail(at("m_States", i) + "." + at("m_Tracks", k), "a key is not a finite number");
        }
    }

    // An empty name picks the first state, which exists because an empty list has already failed.
    m_DefaultStateIndex = m_DefaultState.empty() ? 0 : FindState(m_DefaultState);
    if (m_DefaultStateIndex < 0)
        fail("m_DefaultState", "no state is named \"" + m_DefaultState + "\"");

    for (size_t i = 0; i < m_Transitions.size(); ++i)
    {
        AnimTransition& t = m_Transitions[i];
        // An empty m_From means any state and gives -1. FindState also returns -1 for an unknown
        // name, so the check below tests the text as well.
        t.m_FromIndex = t.m_From.empty() ? -1 : FindState(t.m_From);
        if (!t.m_From.empty() && t.m_FromIndex < 0)
            fail(at("m_Transitions", i, "m_From"), "no state is named \"" + t.m_From + "\"");
        // An empty m_To fails too, since no state has an empty name.
        t.m_ToIndex = FindState(t.m_To);
        if (t.m_ToIndex < 0)
            fail(at("m_Transitions", i, "m_To"), "no state is named \"" + t.m_To + "\"");
        t.m_TriggerIndex = -1;
        if (!t.m_Trigger.empty())
        {
            t.m_TriggerIndex = FindParameter(t.m_Trigger);
            if (t.m_TriggerIndex < 0 ||
                m_Parameters[size_t(t.m_TriggerIndex)].m_Type != AnimParamType::Trigger)
                fail(at("m_Transitions", i, "m_Trigger"),
                     "\"" + t.m_Trigger + "\" is not a declared trigger");
        }
        // A negative value is accepted; Animator::Holds takes it as no exit time.
        if (!finite(t.m_ExitTime))
            fail(at("m_Transitions", i, "m_ExitTime"), "the exit time is not a finite number");
        // A duration of 0 is a cut without a cross-fade.
        if (!finite(t.m_Duration) || t.m_Duration < 0.f)
            fail(at("m_Transitions", i, "m_Duration"), "the duration must be a number of at least 0");
        // Such transitions are tried before the current state's own, from whatever state is
        // playing, so an exit time alone is not accepted as enough to hold one back.
        if (t.m_FromIndex < 0 && t.m_TriggerIndex < 0 && t.m_Conditions.empty())
            fail(at("m_Transitions", i), "a transition from any state needs a trigger or a condition");
        for (size_t k = 0; k < t.m_Conditions.size(); ++k)
        {
            AnimCondition& c = t.m_Conditions[k];
            const std::string where = at("m_Transitions", i) + "." + at("m_Conditions", k);
            c.m_ParameterIndex = FindParameter(c.m_Parameter);
            if (c.m_ParameterIndex < 0)
                fail(where + ".m_Parameter", "\"" + c.m_Parameter + "\" is not a declared parameter");
            const AnimParamType type = m_Parameters[size_t(c.m_ParameterIndex)].m_Type;
            const bool wantsFloat =
                c.m_Mode == AnimConditionMode::Greater || c.m_Mode == AnimConditionMode::Less;
            // Taking a transition resets only the trigger in m_Trigger; one tested as a condition
            // would stay set.
            if (type == AnimParamType::Trigger)
                fail(where + ".m_Parameter", "\"" + c.m_Parameter + "\" is a trigger: name it in m_Trigger");
            // Only floats and bools get this far. Greater and Less need a float, If and IfNot a
            // bool, so the two sides must agree: Greater on a bool gives true and false, and
            // fails.
            if (wantsFloat != (type == AnimParamType::Float))
                fail(where + ".m_Mode",
                     std::string(ToString(c.m_Mode)) + " does not test a " + ToString(type) + " parameter");
            // The threshold is checked for If and IfNot as well, although Animator::Holds does not
            // read it there.
            if (!finite(c.m_Threshold))
                fail(where + ".m_Threshold", "the threshold is not a finite number");
        }
    }
}

} // namespace Engine
