// AnimatorController: the authored states of a model and the ways between them, as a data asset an
// Animator plays. A state moves named child objects of the model ("bones", paths below the Animator's
// object) by offsets from their rest pose, given as curves over the state's normalised time (0 at the
// start, 1 at the end of one run of m_Duration seconds); a looping state starts again after 1, another
// holds its last pose. Transitions lead from one state (or from any state, m_From empty) to another
// when a trigger is set, when float or bool parameters pass their tests, and/or once the state reached
// an exit time; the first that holds wins, those from any state first. The pose cross-fades over the
// transition's m_Duration.
//
//   {"type": "AnimatorController", "m_DefaultState": "Idle",
//    "m_Parameters": [{"m_Name": "SpeedFactor", "m_Default": 1}, {"m_Name": "Run", "m_Type": "Trigger"}],
//    "m_States": [{"m_Name": "Run", "m_Duration": 0.5, "m_SpeedParameter": "SpeedFactor",
//                  "m_Tracks": [{"m_Bone": "Model/Hips", "m_Property": "Position",
//                                "m_Y": [[0, 0], [0.25, 0.12], [0.5, 0], [0.75, 0.12], [1, 0]]}]}],
//    "m_Transitions": [{"m_To": "Run", "m_Trigger": "Run", "m_Duration": 0.1},
//                      {"m_From": "Spawn", "m_To": "Idle", "m_ExitTime": 1}]}
//
// Rotation offsets are Euler degrees (applied after the rest rotation), position offsets are added,
// scale offsets are added to 1 and multiply the rest scale. Names that do not match fail at load.
#pragma once

#include "platform/content/Content.h"
#include "platform/core/Curve.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

enum class AnimParamType
{
    Float,
    Bool,
    Trigger
};
const char* ToString(AnimParamType _Type);

enum class AnimProperty
{
    Position,
    Rotation,
    Scale
};
const char* ToString(AnimProperty _Property);

enum class AnimConditionMode
{
    Greater, // float above the threshold
    Less,    // float below the threshold
    If,      // bool set
    IfNot    // bool cleared
};
const char* ToString(AnimConditionMode _Mode);

struct AnimParameter
{
    std::string m_Name;
    AnimParamType m_Type = AnimParamType::Float;
    float m_Default = 0.f; // bools: 0 or 1; triggers start cleared

    void Reflect(Reflector& _R);
};

// One property of one bone; an axis without keys stays at 0.
struct AnimTrack
{
    std::string m_Bone;
    AnimProperty m_Property = AnimProperty::Rotation;
    AnimationCurve m_X, m_Y, m_Z;

    int m_BoneIndex = -1; // into AnimatorController::GetBones

    glm::vec3 Evaluate(float _Time) const
    {
        return {m_X.Evaluate(_Time), m_Y.Evaluate(_Time), m_Z.Evaluate(_Time)};
    }
    void Reflect(Reflector& _R);
};

struct AnimState
{
    std::string m_Name;
    float m_Duration = 1.f; // seconds of one run at speed 1
    bool m_Loop = true;
    float m_Speed = 1.f;
    std::string m_SpeedParameter; // a float parameter that multiplies the speed, or empty
    std::vector<AnimTrack> m_Tracks;

    int m_SpeedParameterIndex = -1;

    void Reflect(Reflector& _R);
};

struct AnimCondition
{
    std::string m_Parameter;
    AnimConditionMode m_Mode = AnimConditionMode::Greater;
    float m_Threshold = 0.f;

    int m_ParameterIndex = -1;

    void Reflect(Reflector& _R);
};

struct AnimTransition
{
    std::string m_From; // empty: from any state
    std::string m_To;
    std::string m_Trigger; // a trigger parameter that must be set (and is used up), or empty
    std::vector<AnimCondition> m_Conditions;
    float m_ExitTime = -1.f;            // the state's normalised time it waits for; negative: none
    float m_Duration = 0.1f;            // cross-fade seconds
    bool m_CanTransitionToSelf = false; // from any state into the state already playing

    int m_FromIndex = -1; // -1: any state
    int m_ToIndex = -1;
    int m_TriggerIndex = -1;

    void Reflect(Reflector& _R);
};

class AnimatorController : public DataAsset
{
public:
    void Reflect(Reflector& _R) override;
    // Resolves every name and checks the values; throws ContentError naming the field.
    void OnLoaded() override;

    const std::vector<AnimParameter>& GetParameters() const { return m_Parameters; }
    const std::vector<AnimState>& GetStates() const { return m_States; }
    const std::vector<AnimTransition>& GetTransitions() const { return m_Transitions; }
    // Every bone path a track names, each once.
    const std::vector<std::string>& GetBones() const { return m_Bones; }
    int GetDefaultState() const { return m_DefaultStateIndex; }

    // -1 when absent.
    int FindState(std::string_view _Name) const;
    int FindParameter(std::string_view _Name) const;

private:
    std::string m_DefaultState; // empty: the first state
    std::vector<AnimParameter> m_Parameters;
    std::vector<AnimState> m_States;
    std::vector<AnimTransition> m_Transitions;

    std::vector<std::string> m_Bones;
    int m_DefaultStateIndex = 0;
};

} // namespace Engine
