// Animator: plays an AnimatorController on its object's model. It keeps the controller's parameters
// (floats, bools, triggers), advances the current state by game time × playback speed × the state's
// speed, takes the first transition that holds, cross-fades, and each frame (in its Update) writes
// every bone the controller names: rest pose plus the blended offsets. Scripts that turn a bone on top
// of the animation do it later in the frame (LateUpdate).
//
//   {"type": "Animator", "m_Controller": "Animators/Astronaut"}
//
// A trigger stays set until a transition uses it or it is reset. Parameters the controller does not
// declare, unknown states and values that are not finite are logged (once per name) and ignored.
// There is one layer: layer 0 (or -1, "whichever").
#pragma once

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class Animator : public Component
{
public:
    const AnimatorController* m_Controller = nullptr; // authored

    void SetTrigger(std::string_view _Name);
    void ResetTrigger(std::string_view _Name);
    void SetFloat(std::string_view _Name, float _Value);
    float GetFloat(std::string_view _Name) const; // 0 when unknown
    void SetBool(std::string_view _Name, bool _Value);
    bool GetBool(std::string_view _Name) const;
    bool IsTriggerSet(std::string_view _Name) const;

    // Jumps into a state at a normalised time, without cross-fade.
    void Play(std::string_view _StateName, int _Layer = 0, float _NormalizedTime = 0.f);

    // Playback speed of the whole animator (1 by default, at least 0).
    void SetSpeed(float _Speed);
    float GetSpeed() const { return m_Speed; }

    // "" without a controller.
    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view _StateName) const;
    // Grows past 1 in a looping state (2.5 is half way through the third run); a state that does not
    // loop stops at 1.
    float GetNormalizedTime() const { return m_Time; }
    bool IsInTransition() const { return m_BlendDuration > 0.f && m_BlendTime < m_BlendDuration; }

    void Reflect(Reflector& _R) override;
    // Every bone the controller names must exist below this object.
    std::string Validate() const override;
    void Awake() override;
    void Update() override;

private:
    struct Bone
    {
        Ref<GameObject> m_Object;
        glm::vec3 m_RestPosition{0.f};
        glm::quat m_RestRotation{1.f, 0.f, 0.f, 0.f};
        glm::vec3 m_RestScale{1.f};
        // Offsets: this frame's, and the pose the running cross-fade started from.
        glm::vec3 m_Offset[3]{};
        glm::vec3 m_From[3]{};
    };

    bool Bind();
    int Parameter(std::string_view _Name, AnimParamType _Type, const char* _Operation) const;
    void Warn(std::string_view _Name, const std::string& _Message) const;
    float Advance(float _Delta) const;
    bool Holds(const AnimTransition& _Transition) const;
    bool TakeTransition();
    void Enter(int _State, float _NormalizedTime, float _BlendDuration);
    void Evaluate();
    void Apply();

    float m_Speed = 1.f;
    bool m_Bound = false;
    std::vector<float> m_Values; // one per controller parameter; bools and triggers as 0 or 1
    std::vector<Bone> m_Bones;   // in the controller's bone order
    int m_State = 0;
    float m_Time = 0.f;
    float m_BlendTime = 0.f;
    float m_BlendDuration = 0.f;
    mutable std::vector<std::string> m_Warned;
};

} // namespace Engine
