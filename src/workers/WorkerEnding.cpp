/*
 * Walks a figure to a stopping distance and then lets it cheer. Update does nothing until Init has
 * stored the target, coloured the renderers and started the walk. From then on GoToTarget moves
 * the figure each frame and records its heading in m_TargetDir, until its true result brings on
 * HAPPY_STANCE, which sets a heading of its own. The turn toward m_TargetDir runs in both states,
 * so the figure goes on turning after it has stopped.
 */
#include "workers/WorkerEnding.h"

#include "platform/anim/Animator.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Time.h"
#include "platform/render/scene/MeshRenderer.h"
#include "workers/WorkerSuit.h"

using namespace Engine;

REGISTER_COMPONENT(WorkerEnding);

void WorkerEnding::Reflect(Reflector& _R)
{
    _R.Field("m_Renderers", m_Renderers);
    _R.Field("m_Animator", m_Animator);
    _R.Field("m_Speed", m_Speed);
    _R.Field("m_SpaceshipDistance", m_SpaceshipDistance);
    _R.Field("m_HappyFX", m_HappyFX);
}

std::string WorkerEnding::Validate() const
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(m_Speed > 0.f))
        return "m_Speed: the walking speed must be above 0";
    if (!(m_SpaceshipDistance >= 0.f))
        return "m_SpaceshipDistance: how far from the ship it stops, at least 0";
    return {};
}

void WorkerEnding::Init(const glm::vec3& _SpaceshipTarget, const CurrencyData* _CurrencyData)
{
    m_SpaceshipTarget = _SpaceshipTarget;
    m_IsInitialised = true;
    WorkerSuit::Wear(m_Renderers, _CurrencyData);
    ChangeState(State::GO_TO_SPACESHIP);
}

void WorkerEnding::ChangeState(State _State)
{
    Animator* animator = m_Animator.Get();
    switch (_State)
    {
    case State::GO_TO_SPACESHIP:
        if (animator)
            animator->SetTrigger("Walk");
        break;
    case State::HAPPY_STANCE:
        if (animator)
            animator->SetTrigger("Happy");
        // This heading stays, because GoToTarget, which would overwrite it, no longer runs in this
        // state.
        m_TargetDir = glm::vec3(0.f, 0.f, -1.f);
        if (m_HappyFX)
            Instantiate(m_HappyFX, GetGameObject()->GetPosition(), glm::quat(1.f, 0.f, 0.f, 0.f));
        break;
    }
    m_State = _State;
}

void WorkerEnding::Update()
{
    if (!m_IsInitialised)
        return;
    if (m_State == State::GO_TO_SPACESHIP && GoToTarget(m_SpaceshipTarget, m_SpaceshipDistance))
        ChangeState(State::HAPPY_STANCE);
    GameObject* self = GetGameObject();
    // At 60 frames a second the factor is about 0.17 of the remaining turn; from a 0.1 second
    // frame on, it is the whole turn.
    self->SetRotation(WorkerSuit::TurnToward(self->GetRotation(), m_TargetDir, Time::Delta() * c_TurnSpeed));
}

bool WorkerEnding::GoToTarget(const glm::vec3& _Target, float _Tolerance)
{
    GameObject* self = GetGameObject();
    const glm::vec3 position = self->GetPosition();
    const float distance = glm::length(_Target - position);
    const float step = m_Speed * Time::Delta();
    // On the target itself there is no direction to divide out, so heading and position stay.
    if (distance > 1e-6f)
    {
        m_TargetDir = (_Target - position) / distance;
        // The last step ends exactly at the stopping distance.
        const float move = distance - step >= _Tolerance ? step : distance - _Tolerance;
        self->SetPosition(position + m_TargetDir * move);
    }
    // Uses the distance from before the move, so the frame that makes the shortened last step
    // already reports arrival. With speed 3, a 0.05 second frame and tolerance 4, a distance of
    // 4.1 moves 0.1 and returns true.
    return distance - step < _Tolerance;
}
