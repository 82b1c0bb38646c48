/*
 * Holds the registered circles and turns their changes into new geometry. A change only raises a
 * dirty flag; Update tests both flags each frame, and Refresh then copies the circles into plain
 * values, feeds them to the outline, hands the resulting arc groups to the models and marks the
 * cameras dirty. Revival runs after that rebuild. The fog clearings take a separate path: they are
 * recomputed every frame from current positions, whatever the flags say.
 */
#include "oxygen/CircleManager.h"

#include "oxygen/CircleCamera.h"
#include "oxygen/CircleMath.h"
#include "oxygen/CircleMeshes.h"
#include "oxygen/FogClearZone.h"
#include "platform/app/StateDump.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/render/scene/MaterialAsset.h"
#include "platform/render/scene/RenderSettings.h"

#include <algorithm>

REGISTER_COMPONENT(CircleManager);

using namespace Engine;

void CircleManager::Reflect(Reflector& _R)
{
    _R.Field("m_PerimeterOffset", m_Look.m_PerimeterOffset);
    _R.Field("m_SafeAngle", m_SafeAngle);
    _R.Field("m_BorderHeight", m_Look.m_BorderHeight);
    _R.Field("m_BorderUnderHeight", m_Look.m_BorderUnderHeight);
    _R.Field("m_BorderThickness", m_Look.m_BorderThickness);
    _R.Field("m_FogOffset", m_Look.m_FogOffset);
    _R.Field("m_FogBorderThickness", m_Look.m_FogBorderThickness);
    _R.Field("m_CircleMaterial", m_Look.m_CircleMaterial);
    _R.Field("m_BorderMaterial", m_Look.m_BorderMaterial);
}

std::string CircleManager::Validate() const
{
    // The negated comparison refuses NaN as well. This offset is the spacing by which a
    // circumference is divided into points, so it has to be positive.
    if (!(m_Look.m_PerimeterOffset > 0.f))
        return "m_PerimeterOffset must be above 0";
    if (m_Look.m_BorderHeight < 0.f || m_Look.m_BorderUnderHeight < 0.f || m_Look.m_BorderThickness < 0.f ||
        m_Look.m_FogBorderThickness < 0.f)
        return "the border heights and thicknesses cannot be negative";
    return {};
}

// --- Registration ------------------------------------------------------------------------------

void CircleManager::RegisterCircle(Circle* _Circle)
{
    // Changes the list only: the outline and the discs follow at the first Update after a dirty
    // flag is raised.
    m_Circles.emplace_back(_Circle);
}

void CircleManager::UnregisterCircle(Circle* _Circle)
{
    // Removes the first match only; a circle that is not in the list leaves it unchanged.
    auto it = std::find(m_Circles.begin(), m_Circles.end(), Ref<Circle>(_Circle));
    if (it != m_Circles.end())
        m_Circles.erase(it);
}

void CircleManager::SetPlayerCircle(Circle* _Circle)
{
    m_PlayerCircle = _Circle;
}

void CircleManager::RegisterRevivable(ICircleRevivable* _Revivable)
{
    m_Revival.Register(_Revivable);
}

void CircleManager::Clear()
{
    m_Circles.clear();
    m_Working.clear();
    // Refreshing with no circles and no player empties the outline: its group count is reset and
    // nothing is added.
    m_Outline.Refresh({}, nullptr, {m_Look.m_PerimeterOffset, m_SafeAngle});
    m_Models.Clear();
}

bool CircleManager::IsPositionInside(const glm::vec3& _Position, float _Range) const
{
    // A member buffer, so repeated queries reuse its storage; it is mutable because the query is
    // const. Positions are read live instead of from m_Working, so the answer follows a circle
    // that moved since the last Refresh.
    m_Inside.clear();
    for (const Ref<Circle>& ref : m_Circles)
        if (const Circle* c = ref.Get())
            m_Inside.push_back({c->GetGameObject()->GetPosition(), c->m_Radius, c->m_IsActive});
    // The leading :: selects the free function, as the plain name would find this method. With
    // radius 5 and range 1, a distance of 5.9 is inside and 6 is not.
    return ::IsPositionInside(m_Inside, _Position, _Range);
}

// --- Frame -------------------------------------------------------------------------------------

void CircleManager::Start()
{
    m_Revival.Init(m_Circles);
}

void CircleManager::Update()
{
    if (m_IsPlayerDirty)
    {
        // Lowered before the work, so a flag raised again during the refresh is kept for the next
        // test.
        m_IsPlayerDirty = false;
        Refresh();
        m_Revival.RefreshTemporary(m_PlayerCircle.Get());
    }
    if (m_IsDirty)
    {
        m_IsDirty = false;
        Refresh();
        m_Revival.Refresh(m_Circles);
    }
    // Runs with or without a flag, so the clearings follow whatever moves.
    ClearFog();
}

void CircleManager::ClearFog()
{
    RenderSettings* settings = RenderSettings::Get();
    if (!settings)
        return;
    std::vector<glm::vec4>& clearings = settings->m_FogClearings;
    // Without this the list would grow by a full set of clearings each frame.
    clearings.clear();
    for (const Ref<Circle>& ref : m_Circles)
        if (const Circle* c = ref.Get())
        {
            const glm::vec3 centre = c->GetGameObject()->GetPosition();
            // Inactive circles clear fog too. With radius 10 and the default look, the ring is at
            // 10.1, so the clearing gets radius 13.1 and thickness 2.
            const DiscLook fog = GetFogLook(centre, c->m_Radius, m_Look.m_BorderThickness, m_Look.m_FogOffset,
                                            m_Look.m_FogBorderThickness);
            clearings.push_back({centre.x, centre.z, fog.m_Radius, fog.m_Thickness});
        }
    // The astronaut keeps a pocket of clear air as wide as its own bubble, so it reads in the haze.
    if (const Circle* player = m_PlayerCircle.Get())
    {
        const glm::vec3 centre = player->GetGameObject()->GetPosition();
        clearings.push_back({centre.x, centre.z, player->m_Radius, player->m_Radius * 0.5f});
    }
    for (const FogClearZone* zone : FogClearZone::GetAll())
        if (&zone->GetScene() == &GetScene())
            clearings.push_back(zone->GetClearing());
}

void CircleManager::Refresh()
{
    // Must come first: the loop below dereferences each entry without a null check.
    std::erase_if(m_Circles, [](const Ref<Circle>& _C) { return !_C; });
    m_Working.clear();
    m_Drawn.clear();
    for (const Ref<Circle>& ref : m_Circles)
    {
        m_Working.push_back({ref->GetGameObject()->GetPosition(), ref->m_Radius, ref->m_IsActive});
        // The place in this list is the disc's index in the pool of CircleModels. Inactive circles
        // get a disc as well, although the outline leaves them out.
        m_Drawn.push_back(ref.Get());
    }
    OutlineCircle player;
    const Circle* playerCircle = m_PlayerCircle.Get();
    if (playerCircle)
    {
        player = {playerCircle->GetGameObject()->GetPosition(), playerCircle->m_Radius,
                  playerCircle->m_IsActive};
        m_Drawn.push_back(playerCircle);
    }
    // Has to precede the models, which build their walls from the arc groups made here. The
    // player's copy is a local, read only during this call.
    m_Outline.Refresh(m_Working, playerCircle ? &player : nullptr, {m_Look.m_PerimeterOffset, m_SafeAngle});
    m_Models.Refresh(*GetGameObject(), m_Look, m_Outline.GetArcGroups(), m_Drawn);
    CircleCamera::SetAllDirty(GetScene());
}

REGISTER_STATE_SECTION(circles,
                       [](nlohmann::json& _Dump)
                       {
                           // Starts as an empty array, so the key is written even when there is no
                           // manager.
                           nlohmann::json circles = nlohmann::json::array();
                           if (CircleManager* manager = CircleManager::Instance())
                               for (const Ref<Circle>& c : manager->GetCircles())
                                   if (c)
                                   {
                                       glm::vec3 p = c->GetGameObject()->GetPosition();
                                       circles.push_back({{"x", p.x}, {"z", p.z}, {"r", c->m_Radius}});
                                   }
                           _Dump["circles"] = circles;
                       });
