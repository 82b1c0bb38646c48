// MetaSpaceShip: the small ship of the planet map. Play flies it from the finished planet to the
// next one: it moves along m_MoveCurve, turns from the start direction to the end one along
// m_RotationCurve and grows from nothing and back along m_ScaleCurve; on arrival the landing
// effect plays, the destination starts pulsing and the ship is gone.
//
//   {"type": "MetaSpaceShip", "m_Duration": 2.5, "m_LandingFX": "FX/Completion",
//    "m_ScaleCurve": [[0, 0], [0.2, 1], [0.8, 1], [1, 0]]}
#pragma once

#include "frame/IStateObject.h"
#include "platform/content/Content.h"
#include "platform/core/Component.h"
#include "platform/core/Curve.h"

#include <glm/glm.hpp>

#include <functional>

class MetaPlanet;

class MetaSpaceShip : public Engine::Component, public IStateObject
{
public:
    static constexpr float c_MinScale = 0.01f;

    // Authored.
    float m_Duration = 2.f;
    Engine::AnimationCurve m_MoveCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Engine::AnimationCurve m_RotationCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Engine::AnimationCurve m_ScaleCurve{
        {{0.f, 0.f, 0.f, 0.f}, {0.2f, 1.f, 0.f, 0.f}, {0.8f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}}};
    Engine::TemplateRef m_LandingFX; // may be absent
    glm::vec3 m_StartScale{1.f};     // the scale it had when the flight began

    void Play(MetaPlanet* _TargetPlanet, const glm::vec3& _FromPos, const glm::vec3& _ToPos,
              const glm::vec3& _FromDir, const glm::vec3& _ToDir, std::function<void()> _OnEnded = {});

    // --- IStateObject: no fields of its own: listed while it flies -----------------------------------
    const char* GetStateKind() const override { return "MetaSpaceShip"; }
    void WriteState(nlohmann::json&) const override {}

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;

private:
    Engine::Sequence Flight(Engine::Ref<MetaPlanet> _TargetPlanet, glm::vec3 _FromPos, glm::vec3 _ToPos,
                            glm::vec3 _FromDir, glm::vec3 _ToDir, std::function<void()> _OnEnded);
};
