/*
 * Passes authored values from level objects to the scene's NavigationSystem, which owns the mesh.
 * A surface copies its fields into build settings and asks for a build from its own object;
 * destroying it clears that build. A switchable obstacle is added to the mesh on its first enable
 * and keeps the returned id, through which later enables, disables and its destruction act. Static
 * obstacles never get an id here.
 */
#include "platform/nav/NavComponents.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/nav/NavigationSystem.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

REGISTER_COMPONENT(NavMeshSurface);
REGISTER_COMPONENT(NavMeshWalkable);
REGISTER_COMPONENT(NavMeshObstacle);

// --- NavMeshSurface ------------------------------------------------------------------------------

void NavMeshSurface::Reflect(Reflector& _R)
{
    _R.Field("m_CellSize", m_CellSize);
    _R.Field("m_CellHeight", m_CellHeight);
    _R.Field("m_AgentRadius", m_AgentRadius);
    _R.Field("m_AgentHeight", m_AgentHeight);
    _R.Field("m_AgentMaxClimb", m_AgentMaxClimb);
    _R.Field("m_AgentMaxSlope", m_AgentMaxSlope);
    _R.Field("m_TileSize", m_TileSize);
}

NavStatus NavMeshSurface::Build()
{
    NavBuildSettings settings;
    settings.cellSize = m_CellSize;
    settings.cellHeight = m_CellHeight;
    settings.agentRadius = m_AgentRadius;
    settings.agentHeight = m_AgentHeight;
    settings.agentMaxClimb = m_AgentMaxClimb;
    settings.agentMaxSlope = m_AgentMaxSlope;
    settings.tileSize = m_TileSize;
    return GetScene().GetSystem<NavigationSystem>().Build(*GetGameObject(), settings);
}

void NavMeshSurface::Start()
{
    (void)Build(); // a failure is logged; the mesh stays empty
}

void NavMeshSurface::OnDestroy()
{
    GetScene().GetSystem<NavigationSystem>().Clear(*GetGameObject());
}

// --- NavMeshObstacle -----------------------------------------------------------------------------

const char* ToString(NavShape::Kind _Kind)
{
    switch (_Kind)
    {
    case NavShape::Kind::Box:
        return "Box";
    case NavShape::Kind::Cylinder:
        return "Cylinder";
    }
    return "?";
}

void NavMeshObstacle::Reflect(Reflector& _R)
{
    _R.Field("m_Shape", m_Shape);
    _R.Field("m_Center", m_Center);
    _R.Field("m_Size", m_Size);
    _R.Field("m_Radius", m_Radius);
    _R.Field("m_Height", m_Height);
    _R.Field("m_Static", m_Static);
}

std::string NavMeshObstacle::Validate() const
{
    auto positive = [](float _V) { return std::isfinite(_V) && _V > 0.f; };
    // Only the fields of the chosen shape are checked, so a cylinder may carry any m_Size. An
    // empty result means there is nothing to report.
    if (m_Shape == NavShape::Kind::Box && !(positive(m_Size.x) && positive(m_Size.y) && positive(m_Size.z)))
        return "m_Size: every side of the box must be a number above 0";
    if (m_Shape == NavShape::Kind::Cylinder && !(positive(m_Radius) && positive(m_Height)))
        return "m_Radius, m_Height: the cylinder's radius and height must be numbers above 0";
    return {};
}

NavShape NavMeshObstacle::GetWorldShape() const
{
    const GameObject* object = GetGameObject();
    // Mirrored objects have negative scales; without abs their sizes would turn negative and fail
    // IsValid.
    const glm::vec3 scale = glm::abs(object->GetLossyScale());
    const glm::vec3 center = object->TransformPoint(m_Center);
    if (m_Shape == NavShape::Kind::Cylinder)
        return NavShape::Cylinder(center, m_Radius * std::max(scale.x, scale.z), m_Height * scale.y);
    // Only the heading is kept; pitch and roll are lost. A forward of (1, 0, 0) gives a yaw of 90
    // degrees.
    const glm::vec3 forward = object->GetRotation() * glm::vec3(0, 0, 1);
    return NavShape::Box(center, 0.5f * m_Size * scale, std::atan2(forward.x, forward.z));
}

bool NavMeshObstacle::IsCarving() const
{
    const NavigationSystem* system = GetScene().FindSystem<NavigationSystem>();
    return system && system->GetMesh().IsObstacleEnabled(m_Id);
}

void NavMeshObstacle::OnEnable()
{
    if (m_Static)
        return;
    NavMesh& mesh = GetScene().GetSystem<NavigationSystem>().GetMesh();
    // Enabling again reuses the stored obstacle, so a move made in between does not change where
    // it cuts.
    if (m_Id)
        mesh.SetObstacleEnabled(m_Id, true);
    else
        m_Id = mesh.AddObstacle(GetWorldShape());
}

void NavMeshObstacle::OnDisable()
{
    if (m_Id)
        GetScene().GetSystem<NavigationSystem>().GetMesh().SetObstacleEnabled(m_Id, false);
}

// Clearing the id keeps a later disable from touching an obstacle that has been removed.
void NavMeshObstacle::OnDestroy()
{
    if (m_Id)
        GetScene().GetSystem<NavigationSystem>().GetMesh().RemoveObstacle(m_Id);
    m_Id = {};
}

} // namespace Engine
