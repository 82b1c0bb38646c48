// Transformations that drive animation: blend-shape weights, animator states and animator triggers.
#pragma once

#include "revival/Transformation.h"

#include "platform/core/Curve.h"

#include <string>

namespace Engine
{
class Animator;
class MeshRenderer;
} // namespace Engine

// Moves one blend shape of every mesh to m_BlendShapeValue (from m_OldBlendShapeValue for all with
// m_HasOldValue, else from each mesh's own weight).
class Transformation_BlendShape : public Transformation
{
public:
    std::vector<Engine::Ref<Engine::MeshRenderer>> m_SMRenderers;
    int m_BlendShapeIndex = 0;
    bool m_HasOldValue = false;
    float m_OldBlendShapeValue = 0.f;
    float m_BlendShapeValue = 1.f;
    float m_Duration = 0.5f;
    Engine::AnimationCurve m_Curve = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);

    void Play(bool _Immediate) override;
    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;

private:
    Engine::Sequence Animate();
};

// Immediate: the state's last frame, frozen. Animated: the state from its start at normal speed.
class Transformation_PlayAnimState : public Transformation
{
public:
    std::vector<Engine::Ref<Engine::Animator>> m_Animators;
    std::string m_StateName;

    void Play(bool _Immediate) override;
    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;

    // The same play for any list of animators (the model swap uses it too).
    static void PlayState(const std::vector<Engine::Ref<Engine::Animator>>& _Animators,
                          const std::string& _StateName, bool _Immediate);
};

// Immediate: the end trigger (the animator jumps to its end state). Animated: the transition trigger.
class Transformation_PlayAnimTrigger : public Transformation
{
public:
    std::vector<Engine::Ref<Engine::Animator>> m_Animators;
    std::string m_TransitionTrigger;
    std::string m_EndTrigger;

    void Play(bool _Immediate) override;
    void Reflect(Engine::Reflector& _R) override;
};
