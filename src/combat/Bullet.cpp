/*
 * Flies a bullet as one sequence: Launch stores both participants and starts Fly, which advances
 * the position once per frame and ends in TouchTarget or in destruction. Both participants are
 * held as references and looked up again after each wait, because either may be destroyed while
 * the bullet is in the air.
 */
#include "combat/Bullet.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

using namespace Engine;

REGISTER_COMPONENT(Bullet);

void Bullet::Reflect(Reflector& _R)
{
    _R.Field("m_Speed", m_Speed);
    _R.Field("m_HasHeight", m_HasHeight);
    _R.Field("m_HeightFactor", m_HeightFactor);
    _R.Field("m_HeightCurve", m_HeightCurve);
    _R.Field("m_Damage", m_Damage);
}

std::string Bullet::Validate() const
{
    // A bullet that does not move never lands, and lives for ever.
    if (!(m_Speed > 0.f))
        return "m_Speed: units per second, above 0";
    return {};
}

void Bullet::Launch(IAttack* _Attacker, IAttack* _Targetable)
{
    m_Attacker = _Attacker;
    m_Targetable = _Targetable;
    // Ends a flight already under way, so a second Launch does not leave two sequences moving the
    // same bullet.
    StopSequence(m_Flight);
    m_Flight = StartSequence(Fly());
}

Sequence Bullet::Fly()
{
    GameObject* self = GetGameObject();
    const IAttack* target = m_Targetable.Get();
    if (!target)
    {
        Destroy(self);
        co_return;
    }
    const glm::vec3 from = self->GetPosition();
    const glm::vec3 to = target->GetAttackTarget();
    const float distance = glm::length(to - from);
    // A bullet launched exactly at the aim point gets a zero direction instead of a division by
    // zero; the loop is then skipped and the hit is decided below.
    const glm::vec3 direction = distance > 0.f ? (to - from) / distance : glm::vec3(0.f);
    const float height = distance * m_HeightFactor;
    float travelled = 0.f;
    while (travelled < distance)
    {
        travelled += Time::Delta() * m_Speed;
        glm::vec3 position = from + direction * travelled;
        // The last step can pass the end, so the ratio is clamped before the curve reads it. With
        // distance 10, factor 0.2 and a curve value of 1 halfway, the bullet is 2 units higher at
        // 5 travelled.
        if (m_HasHeight)
            position.y += height * m_HeightCurve.Evaluate(Clamp01(travelled / distance));
        self->SetPosition(position);
        co_await NextFrame();
        if (!m_Targetable)
        {
            Destroy(self);
            co_return;
        }
        if (IsOnTarget())
        {
            TouchTarget();
            co_return;
        }
    }
    self->SetPosition(to);
    if (IsOnTarget())
        TouchTarget();
    else
        Destroy(self);
}

bool Bullet::IsOnTarget() const
{
    const IAttack* target = m_Targetable.Get();
    // Height is ignored, so the arc does not keep the bullet from hitting.
    return target && HorizontalDistance(GetGameObject()->GetPosition(), target->GetAttackTarget()) <
                         target->GetToleranceDistance();
}

void Bullet::TouchTarget()
{
    // A target that died during the flight takes no damage but still uses up the bullet.
    if (IAttack* target = m_Targetable.Get(); target && !target->IsDead())
        target->TakeDamage(m_Attacker.Get(), float(m_Damage));
    Destroy(GetGameObject());
}
