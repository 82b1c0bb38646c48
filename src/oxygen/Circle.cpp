/*
 * Reports an oxygen circle to the CircleManager and marks the manager's data out of date when the
 * radius or active flag changes. Init has to come first: it fetches the manager that MarkDirty and
 * OnDestroy rely on, and until then the setters merely store their values. Moving the object marks
 * nothing here.
 */
#include "oxygen/Circle.h"

#include "oxygen/CircleManager.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"

REGISTER_COMPONENT(Circle);

void Circle::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_Radius", m_Radius);
    _R.Field("m_InitOnAwake", m_InitOnAwake);
}

std::string Circle::Validate() const
{
    // Owners give their circles a radius later; one that registers on waking needs it now.
    if (m_Radius < 0.f || (m_InitOnAwake && m_Radius == 0.f))
        return "m_Radius: a circle needs a radius above 0";
    return {};
}

void Circle::Awake()
{
    if (!m_InitOnAwake)
        return;
    // Init goes first so that SetRadius already has a manager to mark.
    Init(false, false);
    SetRadius(m_Radius);
}

void Circle::Init(bool _IsPlayer, bool _IsPassive)
{
    m_CircleManager = CircleManager::Instance();
    // The flags are filled in before registering, so the manager receives a circle whose kind is
    // already settled.
    m_IsPlayer = _IsPlayer;
    m_IsPassive = _IsPassive;
    m_IsActive = true;
    if (CircleManager* registry = m_CircleManager.Get())
    {
        if (_IsPlayer)
            registry->SetPlayerCircle(this);
        else
            registry->RegisterCircle(this);
    }
}

void Circle::MarkDirty()
{
    if (CircleManager* registry = m_CircleManager.Get())
    {
        if (m_IsPlayer)
            registry->SetPlayerDirty();
        else
            registry->SetDirty();
    }
}

void Circle::SetRadius(float _Radius)
{
    m_Radius = _Radius;
    MarkDirty();
}

void Circle::SetActive(bool _IsActive)
{
    m_IsActive = _IsActive;
    MarkDirty();
}

void Circle::OnDestroy()
{
    // The player's circle was handed over through SetPlayerCircle, not RegisterCircle, so it is
    // not unregistered. A circle that never ran Init has no manager and skips this.
    if (CircleManager* registry = m_CircleManager.Get(); registry && !m_IsPlayer)
        registry->UnregisterCircle(this);
}

bool Circle::Covers(const glm::vec3& _Position) const
{
    // The comparison is strict: a point on the edge is outside, and a radius of 0 covers nothing.
    // m_IsActive is not consulted, so callers that care must check it themselves.
    return Engine::HorizontalDistance(GetGameObject()->GetPosition(), _Position) < m_Radius;
}
