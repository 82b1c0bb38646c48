// The astronaut on the move: steering along the joystick each physics step, the walks it takes by
// itself (to the desk, into the spaceship) and the respawn after a death.
#include "player/Player.h"

#include "frame/FSMManager.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/Colliders.h"
#include "player/PlayerLinks.h"
#include "player/input/VisualJoystick.h"

#include <cmath>

using namespace Engine;

// --- Moving, each physics step -------------------------------------------------------------------

// The joystick also takes the arrow keys and WASD on desktop.
glm::vec2 Player::ReadSteering() const
{
    const CustomPackages::VisualJoystick* joystick = m_Joystick.Get();
    return joystick ? joystick->GetJoystickPosition() : glm::vec2(0.f);
}

void Player::FixedUpdate()
{
    if (!m_IsPlaying || m_IsBlocked || m_IsOnDesk || m_State == State::NOTHING || m_State == State::DIE)
        return;
    const glm::vec2 stick = ReadSteering();
    const glm::vec3 v(stick.x, 0.f, stick.y);
    const float push = glm::length(v);
    if (push > c_MinJoystickPush)
    {
        if (m_State != State::RUN)
            ChangeState(State::RUN);
        SetSpeedFactor(m_MinSpeedFactor + push * (1.f - m_MinSpeedFactor));
        Face(v);
    }
    else if (m_State == State::RUN)
    {
        ChangeState(State::IDLE);
        if (m_IsOnDeskZone)
            EnableDesk(true, false);
    }
    if (m_IsOnDesk)
        return; // the walk to the desk spot takes over
    // Sliding along the mesh rather than snapping the candidate to it: a snap hops any cut in the
    // mesh thinner than two steps, so a fast astronaut would cross a blocker.
    const glm::vec3 from = GetGameObject()->GetPosition();
    const glm::vec3 candidate = from + v * m_Speed * m_SpeedMultiplier * Time::FixedDelta();
    NavResult<glm::vec3> ground = Navigation::MoveAlongSurface(from, candidate);
    if (!ground) // put off the mesh (a respawn, a walk): back onto the nearest ground
        ground = Navigation::FindNearestPoint(candidate, c_NavSnapDistance);
    if (ground)
        GetGameObject()->SetPosition(*ground);
}

// --- Walks and respawn -----------------------------------------------------------------------------

void Player::StartWalk(const GameObject* _Destination, Callback _OnArrived)
{
    StopSequence(m_WalkSequence);
    if (!_Destination)
    {
        (this->*_OnArrived)(); // nowhere to walk to: arrived
        return;
    }
    m_WalkSequence = StartSequence(Walk(_Destination->GetPosition(), _OnArrived));
}

Sequence Player::Walk(glm::vec3 _Destination, Callback _OnArrived)
{
    GameObject* self = GetGameObject();
    const glm::vec3 from = self->GetPosition();
    const float distance = glm::length(_Destination - from);
    glm::vec3 direction = distance > 0.f ? (_Destination - from) / distance : glm::vec3(0.f);
    // A speed that would never arrive still arrives.
    const float speed = std::isfinite(m_Speed) && m_Speed > 0.f ? m_Speed : 1.f;
    float travelled = 0.f;
    while (travelled < distance)
    {
        travelled += Time::Delta() * speed;
        self->SetPosition(from + direction * travelled);
        // From the second step on the walk keeps its start height.
        direction.y = 0.f;
        Face(direction);
        co_await NextFrame();
    }
    self->SetPosition(_Destination);
    (this->*_OnArrived)();
}

void Player::OnDeskReached()
{
    if (const GameObject* spot = m_DeskSpot.Get())
        GetGameObject()->SetPositionAndRotation(spot->GetPosition(), spot->GetRotation());
    ChangeState(State::IDLE);
}

void Player::OnSpaceshipReached()
{
    if (GameObject* model = m_ModelGo.Get())
        model->SetActive(false);
    if (FSMManager* fsm = m_FSMManager.Get())
        fsm->ChangePhase(GamePhase::LAUNCH);
}

glm::vec3 Player::GetSpawnPosition() const
{
    if (const IPlayerSpawn* spawn = m_Spawn.Get())
        if (const GameObject* spot = spawn->GetPlayerSpot())
            return spot->GetPosition();
    return m_StartPosition;
}

Sequence Player::DieAndRespawn()
{
    co_await WaitSeconds(c_RespawnDelay);
    GetGameObject()->SetPosition(GetSpawnPosition());
    ChangeState(State::SPAWN);
}
