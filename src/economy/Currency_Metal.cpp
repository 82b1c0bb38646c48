/*
 * Extends a piece with a fog-clear zone, a goal position and an optional progression report. Awake
 * looks up the tracker that Collect uses later, and Start instantiates the zone prefab under the
 * piece and sets it up through IFogClearZone. The Reflect, Awake, Start and Collect overrides run
 * the base version first.
 */
#include "economy/Currency_Metal.h"

#include "economy/EconomyLinks.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using namespace Engine;

REGISTER_COMPONENT(Currency_Metal);

void Currency_Metal::Reflect(Reflector& _R)
{
    Currency::Reflect(_R);
    _R.Field("m_FogClearZonePrefab", m_FogClearZonePrefab);
    _R.Field("m_FogClearZoneRadius", m_FogClearZoneRadius);
    _R.Field("m_FogClearZoneThickness", m_FogClearZoneThickness);
    _R.Field("m_NeedTracking", m_NeedTracking);
    _R.Field("m_TrackingKey", m_TrackingKey);
}

glm::vec3 Currency_Metal::GetGoalPosition() const
{
    return GetGameObject()->GetPosition();
}

void Currency_Metal::Awake()
{
    Currency::Awake();
    m_TrackingManager = FindObjectOfType<IProgressionTracker>();
}

void Currency_Metal::Start()
{
    Currency::Start();
    // The zone is opened here rather than on creation: a piece instantiated at a position only gets
    // that position after its creation step.
    if (!m_FogClearZonePrefab)
        return;
    glm::vec3 center = GetGameObject()->GetPosition();
    // The zone is centred at height zero whatever the piece's own height: a piece at (3, 1.5, 4)
    // opens it at (3, 0, 4).
    center.y = 0.f;
    GameObject* zone =
        Instantiate(m_FogClearZonePrefab, center, glm::quat(1.f, 0.f, 0.f, 0.f), GetGameObject());
    if (IFogClearZone* clear = zone->GetComponent<IFogClearZone>())
        clear->Init(center, m_FogClearZoneRadius, m_FogClearZoneThickness);
    else
        Log::Error(GetGameObject()->GetPath() + ": Currency_Metal: m_FogClearZonePrefab: the template " +
                   m_FogClearZonePrefab.GetPath() + " has no fog-clear zone");
}

void Currency_Metal::Collect()
{
    Currency::Collect();
    if (!m_NeedTracking)
        return;
    // In a scene without a tracker the piece is collected all the same and nothing is reported.
    if (IProgressionTracker* tracker = m_TrackingManager.Get())
        tracker->SendProgressionEvent(m_TrackingKey);
}
