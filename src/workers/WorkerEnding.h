// WorkerEnding: one figure per worker of the level when the spaceship is ready to leave. The level
// places it behind the ship and calls Init; it walks straight to m_SpaceshipDistance units from the
// ship, in its worker's colours, and cheers facing the −z direction.
//
//   {"type": "WorkerEnding", "m_Renderers": ["Model/Body"], "m_Animator": "", "m_Speed": 3}
#pragma once

#include "platform/content/Content.h"
#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace Engine
{
class Animator;
class MeshRenderer;
} // namespace Engine
class CurrencyData;

class WorkerEnding : public Engine::Component
{
public:
    enum class State
    {
        GO_TO_SPACESHIP = 0,
        HAPPY_STANCE = 1
    };

    static constexpr float c_TurnSpeed = 10.f;

    // Authored.
    std::vector<Engine::Ref<Engine::MeshRenderer>> m_Renderers; // slot 1 suit, slot 2 top
    Engine::Ref<Engine::Animator> m_Animator;
    float m_Speed = 3.f;
    float m_SpaceshipDistance = 4.f; // where it stops, from the ship
    Engine::TemplateRef m_HappyFX;

    // Called by the level right after making the figure.
    void Init(const glm::vec3& _SpaceshipTarget, const CurrencyData* _CurrencyData);
    State GetState() const { return m_State; }

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Update() override;

private:
    void ChangeState(State _State);
    // Moves toward _Target, stopping exactly _Tolerance short of it; true once there.
    bool GoToTarget(const glm::vec3& _Target, float _Tolerance);

    State m_State = State::GO_TO_SPACESHIP;
    bool m_IsInitialised = false;
    glm::vec3 m_TargetDir{0.f, 0.f, 1.f};
    glm::vec3 m_SpaceshipTarget{0.f};
};
