/*
 * Turns a controller's states and tracks into bone transforms. Bind sets up the values and rest
 * poses once, on the first call that finds a controller. After that Update moves the time on,
 * Evaluate computes offsets from the rest pose, TakeTransition may switch state, and Apply writes
 * the result to the bones. The setters only store values, which the next Update tests, while Play
 * changes the pose at once. Indices resolved by the controller are used here without range checks,
 * so the controller must have passed its OnLoaded.
 */
#include "platform/anim/Animator.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

REGISTER_COMPONENT(Animator);

namespace
{
// GetCurrentStateName returns a reference, so the empty name has to outlive the call.
const std::string c_NoState;
} // namespace

void Animator::Reflect(Reflector& _R)
{
    _R.Field("m_Controller", m_Controller);
}

std::string Animator::Validate() const
{
    if (!m_Controller)
        return {};
    for (const std::string& path : m_Controller->GetBones())
        if (!GetGameObject()->FindChild(path))
            return "m_Controller: " + m_Controller->GetPath() + " moves the bone \"" + path +
                   "\", which is not below this object";
    return {};
}

void Animator::Awake()
{
    if (Bind())
        Apply();
}

// The setters, Play and Update call this first, so they also work before Awake. It must take
// effect only once: a second run would append to m_Values and m_Bones again and record an animated
// pose as the rest pose.
bool Animator::Bind()
{
    if (m_Bound)
        return true;
    if (!m_Controller)
        return false;
    m_Bound = true;
    // A trigger starts unset whatever its m_Default says.
    for (const AnimParameter& p : m_Controller->GetParameters())
        m_Values.push_back(p.m_Type == AnimParamType::Trigger ? 0.f : p.m_Default);
    for (const std::string& path : m_Controller->GetBones())
    {
        Bone bone;
        if (GameObject* object = GetGameObject()->FindChild(path))
        {
            bone.m_Object = object;
            bone.m_RestPosition = object->GetLocalPosition();
            bone.m_RestRotation = object->GetLocalRotation();
            bone.m_RestScale = object->GetLocalScale();
        }
        else
            Warn(path, "the bone \"" + path + "\" is not below this object");
        // A bone that was not found is added too, with an empty object, because tracks address
        // m_Bones by the controller's index. Apply skips it.
        m_Bones.push_back(bone);
    }
    m_State = m_Controller->GetDefaultState();
    Evaluate();
    return true;
}

// The name alone is the key, so a second, different problem with the same name is not logged.
// m_Warned is mutable so that the const getters can report as well.
void Animator::Warn(std::string_view _Name, const std::string& _Message) const
{
    if (std::find(m_Warned.begin(), m_Warned.end(), _Name) != m_Warned.end())
        return;
    m_Warned.emplace_back(_Name);
    Log::Warning("[Animator] " + GetGameObject()->GetPath() + ": " + _Message);
}

// Returns the index of a parameter of the wanted type, or -1 after a warning. It needs the
// controller but no binding, which lets the const getters use it before Bind has run.
int Animator::Parameter(std::string_view _Name, AnimParamType _Type, const char* _Operation) const
{
    if (!m_Controller)
        return -1;
    const int index = m_Controller->FindParameter(_Name);
    if (index < 0)
    {
        Warn(_Name, std::string(_Operation) + ": " + m_Controller->GetPath() + " has no parameter \"" +
                        std::string(_Name) + "\"");
        return -1;
    }
    if (m_Controller->GetParameters()[size_t(index)].m_Type != _Type)
    {
        Warn(_Name, std::string(_Operation) + ": the parameter \"" + std::string(_Name) + "\" is not a " +
                        ToString(_Type));
        return -1;
    }
    return index;
}

// --- Parameters ----------------------------------------------------------------------------------

void Animator::SetTrigger(std::string_view _Name)
{
    if (Bind())
        if (int i = Parameter(_Name, AnimParamType::Trigger, "SetTrigger"); i >= 0)
            m_Values[size_t(i)] = 1.f;
}

void Animator::ResetTrigger(std::string_view _Name)
{
    if (Bind())
        if (int i = Parameter(_Name, AnimParamType::Trigger, "ResetTrigger"); i >= 0)
            m_Values[size_t(i)] = 0.f;
}

bool Animator::IsTriggerSet(std::string_view _Name) const
{
    const int i = Parameter(_Name, AnimParamType::Trigger, "IsTriggerSet");
    return i >= 0 && m_Bound && m_Values[size_t(i)] != 0.f;
}

void Animator::SetFloat(std::string_view _Name, float _Value)
{
    if (!Bind())
        return;
    if (!std::isfinite(_Value))
    {
        Warn(_Name, "SetFloat: the value of \"" + std::string(_Name) + "\" is not a finite number");
        return;
    }
    if (int i = Parameter(_Name, AnimParamType::Float, "SetFloat"); i >= 0)
        m_Values[size_t(i)] = _Value;
}

float Animator::GetFloat(std::string_view _Name) const
{
    const int i = Parameter(_Name, AnimParamType::Float, "GetFloat");
    if (i < 0)
        return 0.f;
    // Before binding there are no values yet, so the authored default answers.
    return m_Bound ? m_Values[size_t(i)] : m_Controller->GetParameters()[size_t(i)].m_Default;
}

void Animator::SetBool(std::string_view _Name, bool _Value)
{
    if (Bind())
        if (int i = Parameter(_Name, AnimParamType::Bool, "SetBool"); i >= 0)
            m_Values[size_t(i)] = _Value ? 1.f : 0.f;
}

bool Animator::GetBool(std::string_view _Name) const
{
    const int i = Parameter(_Name, AnimParamType::Bool, "GetBool");
    if (i < 0)
        return false;
    return (m_Bound ? m_Values[size_t(i)] : m_Controller->GetParameters()[size_t(i)].m_Default) != 0.f;
}

// --- States --------------------------------------------------------------------------------------

void Animator::Play(std::string_view _StateName, int _Layer, float _NormalizedTime)
{
    if (!Bind())
        return;
    if (_Layer != 0 && _Layer != -1)
    {
        Warn("layer " + std::to_string(_Layer), "Play: there is no layer " + std::to_string(_Layer));
        return;
    }
    if (!std::isfinite(_NormalizedTime))
    {
        Warn(_StateName, "Play: the normalised time for \"" + std::string(_StateName) + "\" is not finite");
        return;
    }
    const int state = m_Controller->FindState(_StateName);
    if (state < 0)
    {
        Warn(_StateName,
             "Play: " + m_Controller->GetPath() + " has no state \"" + std::string(_StateName) + "\"");
        return;
    }
    // A negative time starts at 0, and the blend duration of 0 ends a cross-fade that was running.
    Enter(state, std::max(_NormalizedTime, 0.f), 0.f);
    Evaluate();
    Apply();
}

void Animator::SetSpeed(float _Speed)
{
    if (!std::isfinite(_Speed) || _Speed < 0.f)
    {
        Log::Warning("[Animator] " + GetGameObject()->GetPath() + ": SetSpeed: " + std::to_string(_Speed) +
                     " is not a speed (a finite number of at least 0)");
        return;
    }
    m_Speed = _Speed;
}

const std::string& Animator::GetCurrentStateName() const
{
    if (!m_Controller)
        return c_NoState;
    const int state = m_Bound ? m_State : m_Controller->GetDefaultState();
    return m_Controller->GetStates()[size_t(state)].m_Name;
}

bool Animator::IsInState(std::string_view _StateName) const
{
    return m_Controller && GetCurrentStateName() == _StateName;
}

// A cross-fade starts from the offsets as they stand, so these must be up to date when this is
// called. If a fade is interrupted, they are its blended pose, and the new fade goes on from there
// without a jump.
void Animator::Enter(int _State, float _NormalizedTime, float _BlendDuration)
{
    m_State = _State;
    m_Time = _NormalizedTime;
    m_BlendTime = 0.f;
    m_BlendDuration = _BlendDuration;
    if (_BlendDuration > 0.f)
        for (Bone& bone : m_Bones)
            std::copy(std::begin(bone.m_Offset), std::end(bone.m_Offset), std::begin(bone.m_From));
}

// --- Each frame ----------------------------------------------------------------------------------

void Animator::Update()
{
    if (!Bind())
        return;
    const float delta = Time::Delta() * m_Speed;
    m_Time += Advance(delta);
    // Fades follow the animator's speed but not the state's. At speed 0 time and fades stand
    // still, yet transitions are still tested.
    m_BlendTime += delta;
    // The pose at the new time first: a cross-fade that starts now starts from it.
    Evaluate();
    // At most one transition is taken per frame. The second Evaluate is needed because the state
    // has changed: with a fade its weight is 0 and the pose stays, without one the new state shows
    // at once.
    if (TakeTransition())
        Evaluate();
    Apply();
}

// Returns the step in normalised time: 0.02 s at speed 1 in a state of 0.5 s gives 0.04. Without
// looping the step is cut to what is left, 0.02 from 0.98, and is 0 if Play started beyond 1. A
// negative speed parameter counts as 0.
float Animator::Advance(float _Delta) const
{
    const AnimState& state = m_Controller->GetStates()[size_t(m_State)];
    float speed = state.m_Speed;
    if (state.m_SpeedParameterIndex >= 0)
        speed *= std::max(m_Values[size_t(state.m_SpeedParameterIndex)], 0.f);
    const float step = _Delta * speed / state.m_Duration;
    return state.m_Loop ? step : std::min(step, std::max(1.f - m_Time, 0.f));
}

bool Animator::Holds(const AnimTransition& _Transition) const
{
    // A negative m_FromIndex means any state; such a transition is refused only when it would
    // re-enter the current state without permission. Otherwise the source must be the current
    // state.
    if (_Transition.m_FromIndex < 0 ? _Transition.m_ToIndex == m_State && !_Transition.m_CanTransitionToSelf
                                    : _Transition.m_FromIndex != m_State)
        return false;
    if (_Transition.m_TriggerIndex >= 0 && m_Values[size_t(_Transition.m_TriggerIndex)] == 0.f)
        return false;
    // A negative exit time switches this test off. Looping time is not wrapped, so an exit time of
    // 2.5 waits for two and a half runs.
    if (_Transition.m_ExitTime >= 0.f && m_Time < _Transition.m_ExitTime)
        return false;
    for (const AnimCondition& c : _Transition.m_Conditions)
    {
        const float value = m_Values[size_t(c.m_ParameterIndex)];
        switch (c.m_Mode)
        {
        case AnimConditionMode::Greater:
            if (!(value > c.m_Threshold))
                return false;
            break;
        case AnimConditionMode::Less:
            if (!(value < c.m_Threshold))
                return false;
            break;
        case AnimConditionMode::If:
            if (value == 0.f)
                return false;
            break;
        case AnimConditionMode::IfNot:
            if (value != 0.f)
                return false;
            break;
        }
    }
    return true;
}

bool Animator::TakeTransition()
{
    const std::vector<AnimTransition>& transitions = m_Controller->GetTransitions();
    // Those from any state first, then the current state's, each in authored order.
    for (bool fromAny : {true, false})
        for (const AnimTransition& t : transitions)
            if ((t.m_FromIndex < 0) == fromAny && Holds(t))
            {
                // Only the trigger of the transition taken is used up; others stay set for later
                // frames.
                if (t.m_TriggerIndex >= 0)
                    m_Values[size_t(t.m_TriggerIndex)] = 0.f;
                Enter(t.m_ToIndex, 0.f, t.m_Duration);
                return true;
            }
    return false;
}

void Animator::Evaluate()
{
    // Tracks add to the offsets, so these must start from zero; two tracks on the same bone and
    // property sum.
    for (Bone& bone : m_Bones)
        std::fill(std::begin(bone.m_Offset), std::end(bone.m_Offset), glm::vec3(0.f));
    const AnimState& state = m_Controller->GetStates()[size_t(m_State)];
    // A looping state at 2.5 samples its tracks at 0.5.
    const float t = state.m_Loop ? m_Time - std::floor(m_Time) : Clamp01(m_Time);
    for (const AnimTrack& track : state.m_Tracks)
        m_Bones[size_t(track.m_BoneIndex)].m_Offset[int(track.m_Property)] += track.Evaluate(t);
    if (!IsInTransition())
        return;
    // IsInTransition has ruled out a zero duration and keeps w below 1. After 0.05 s of a 0.2 s
    // fade w is 0.25, a quarter of the way to the new offsets. Rotations are blended here as Euler
    // angles, component by component.
    const float w = m_BlendTime / m_BlendDuration;
    for (Bone& bone : m_Bones)
        for (int p = 0; p < 3; ++p)
            bone.m_Offset[p] = glm::mix(bone.m_From[p], bone.m_Offset[p], w);
}

void Animator::Apply()
{
    // Each write starts from the rest pose, so offsets never pile up over frames, and a change
    // made to a bone elsewhere is overwritten.
    for (const Bone& bone : m_Bones)
        if (GameObject* object = bone.m_Object.Get())
        {
            object->SetLocalPosition(bone.m_RestPosition + bone.m_Offset[int(AnimProperty::Position)]);
            object->SetLocalRotation(bone.m_RestRotation *
                                     EulerDegrees(bone.m_Offset[int(AnimProperty::Rotation)]));
            // Scale offsets are relative: 0.2 gives 1.2 times the rest scale, and 0 leaves it
            // alone.
            object->SetLocalScale(bone.m_RestScale *
                                  (glm::vec3(1.f) + bone.m_Offset[int(AnimProperty::Scale)]));
        }
}

} // namespace Engine
