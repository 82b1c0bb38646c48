// Transformations of whole objects: switching them on or off, swapping a model for another, and
// scaling them.
#pragma once

#include "revival/Transformation.h"

#include "platform/core/Curve.h"

#include <glm/glm.hpp>

#include <string>

namespace Engine
{
class Animator;
}

class Transformation_DisableObjects : public Transformation
{
public:
    std::vector<Engine::Ref<Engine::GameObject>> m_Objects;

    void Play(bool _Immediate) override;
    void Reflect(Engine::Reflector& _R) override;
};

class Transformation_EnableObjects : public Transformation
{
public:
    std::vector<Engine::Ref<Engine::GameObject>> m_NewObjects;

    void Play(bool _Immediate) override;
    void Reflect(Engine::Reflector& _R) override;
};

// The old model stays shown only with m_KeepOld; the new model's animators then play a state.
class Transformation_SwapModel : public Transformation
{
public:
    Engine::Ref<Engine::GameObject> m_OldModel; // may be absent
    Engine::Ref<Engine::GameObject> m_NewModel;
    std::vector<Engine::Ref<Engine::Animator>> m_NewModelAnims;
    std::string m_NewModelStateName;
    bool m_KeepOld = false;

    void Play(bool _Immediate) override;
    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;
};

// Scales every object from its start scale (m_OldScale for all with m_HasOld, else each one's own)
// to m_ToScale along m_Curve; an animated play may switch the objects off at the end.
class Transformation_Scale : public Transformation
{
public:
    std::vector<Engine::Ref<Engine::GameObject>> m_Transforms;
    bool m_HasOld = false;
    glm::vec3 m_OldScale{1.f};
    glm::vec3 m_ToScale{1.f};
    float m_Duration = 0.5f;
    Engine::AnimationCurve m_Curve = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    bool m_DisableAtEnd = false;

    void Play(bool _Immediate) override;
    void Reflect(Engine::Reflector& _R) override;

private:
    Engine::Sequence Animate();
};
