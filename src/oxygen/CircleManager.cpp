#include "oxygen/CircleManager.h"

#include "oxygen/Circle.h"
#include "oxygen/CircleMath.h"
#include "platform/app/StateDump.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/render/scene/MaterialAsset.h"
#include "platform/render/scene/MeshFilter.h"
#include "platform/render/scene/MeshRenderer.h"
#include "revival/Revivable.h"

#include <algorithm>
#include <cmath>

REGISTER_COMPONENT(CircleManager);

using namespace Engine;

void CircleManager::Reflect(Reflector& _R)
{
    _R.Field("m_PerimeterOffset", m_PerimeterOffset);
    _R.Field("m_SafeAngle", m_SafeAngle);
    _R.Field("m_BorderHeight", m_BorderHeight);
    _R.Field("m_BorderUnderHeight", m_BorderUnderHeight);
    _R.Field("m_BorderThickness", m_BorderThickness);
    _R.Field("m_FogOffset", m_FogOffset);
    _R.Field("m_FogBorderThickness", m_FogBorderThickness);
    _R.Field("m_CircleMaterial", m_CircleMaterial);
    _R.Field("m_BorderMaterial", m_BorderMaterial);
}

std::string CircleManager::Validate() const
{
    if (!(m_PerimeterOffset > 0.f))
        return "m_PerimeterOffset must be above 0";
    if (m_BorderHeight < 0.f || m_BorderUnderHeight < 0.f || m_BorderThickness < 0.f ||
        m_FogBorderThickness < 0.f)
        return "the border heights and thicknesses cannot be negative";
    return {};
}

// --- Registration ------------------------------------------------------------------------------

void CircleManager::RegisterCircle(Circle* _Circle)
{
    m_Circles.emplace_back(_Circle);
}

void CircleManager::UnregisterCircle(Circle* _Circle)
{
    auto it = std::find(m_Circles.begin(), m_Circles.end(), Ref<Circle>(_Circle));
    if (it != m_Circles.end())
        m_Circles.erase(it);
}

void CircleManager::SetPlayerCircle(Circle* _Circle)
{
    m_PlayerCircle = _Circle;
}

void CircleManager::RegisterRevivable(Revivable* _Revivable)
{
    m_Revivables.emplace_back(_Revivable);
}

void CircleManager::Clear()
{
    m_Circles.clear();
    m_Working.clear();
    m_Outline.Refresh({}, nullptr, {m_PerimeterOffset, m_SafeAngle});
    for (auto* list : {&m_Bubbles, &m_FogBubbles, &m_Borders})
    {
        for (CircleObject& o : *list)
            Destroy(o.m_Go.Get());
        list->clear();
    }
}

// --- Geometry helpers --------------------------------------------------------------------------

float CircleManager::GetCircleDistance(const Circle& _Circle, const glm::vec3& _Position)
{
    return HorizontalDistance(_Circle.GetGameObject()->GetPosition(), _Position);
}

float CircleManager::GetCircleDistance(const GameObject& _A, const GameObject& _B)
{
    return HorizontalDistance(_A.GetPosition(), _B.GetPosition());
}

float CircleManager::GetCircleDistance(const Circle& _A, const Circle& _B)
{
    return GetCircleDistance(*_A.GetGameObject(), *_B.GetGameObject());
}

float CircleManager::GetSignedAngle(const Circle& _Circle, const glm::vec3& _Position)
{
    return ::GetSignedAngle(_Circle.GetGameObject()->GetPosition(), _Position);
}

bool CircleManager::Covers(const Circle& _Circle, const glm::vec3& _Position) const
{
    return GetCircleDistance(_Circle, _Position) < _Circle.m_Radius;
}

bool CircleManager::IsPositionInside(const glm::vec3& _Position, float _Range) const
{
    m_Inside.clear();
    for (const Ref<Circle>& ref : m_Circles)
        if (const Circle* c = ref.Get())
            m_Inside.push_back({c->GetGameObject()->GetPosition(), c->m_Radius, c->m_IsActive});
    return ::IsPositionInside(m_Inside, _Position, _Range);
}

// --- Frame -------------------------------------------------------------------------------------

void CircleManager::Start()
{
    std::erase_if(m_Revivables, [](const Ref<Revivable>& _R) { return !_R; });
    for (const Ref<Revivable>& ref : m_Revivables)
    {
        Revivable* revivable = ref.Get();
        if (!revivable)
            continue;
        glm::vec3 at = revivable->GetGameObject()->GetPosition();
        bool covered =
            std::any_of(m_Circles.begin(), m_Circles.end(),
                        [&](const Ref<Circle>& _C) { return _C && !_C->m_IsPassive && Covers(*_C, at); });
        revivable->Init(covered);
    }
}

void CircleManager::Update()
{
    if (m_IsPlayerDirty)
    {
        m_IsPlayerDirty = false;
        Refresh();
        RefreshTemporaryRevivables();
    }
    if (m_IsDirty)
    {
        m_IsDirty = false;
        Refresh();
        RefreshRevivables();
    }
}

void CircleManager::Refresh()
{
    std::erase_if(m_Circles, [](const Ref<Circle>& _C) { return !_C; });
    m_Working.clear();
    for (const Ref<Circle>& ref : m_Circles)
        m_Working.push_back({ref->GetGameObject()->GetPosition(), ref->m_Radius, ref->m_IsActive});
    OutlineCircle player;
    const Circle* playerCircle = m_PlayerCircle.Get();
    if (playerCircle)
        player = {playerCircle->GetGameObject()->GetPosition(), playerCircle->m_Radius,
                  playerCircle->m_IsActive};
    m_Outline.Refresh(m_Working, playerCircle ? &player : nullptr, {m_PerimeterOffset, m_SafeAngle});
    RefreshArcGroups();
    CreateCircleModels();
}

void CircleManager::RefreshRevivables()
{
    for (const Ref<Revivable>& ref : m_Revivables)
    {
        Revivable* revivable = ref.Get();
        if (!revivable || revivable->m_IsRevived)
            continue;
        glm::vec3 at = revivable->GetGameObject()->GetPosition();
        for (const Ref<Circle>& c : m_Circles)
            if (c && c->m_IsActive && !c->m_IsPassive && Covers(*c, at))
            {
                revivable->Revive(false);
                break;
            }
    }
}

void CircleManager::RefreshTemporaryRevivables()
{
    const Circle* player = m_PlayerCircle.Get();
    for (const Ref<Revivable>& ref : m_Revivables)
    {
        Revivable* revivable = ref.Get();
        if (!revivable || revivable->m_IsRevived || !revivable->m_IsTemporaryRevivable)
            continue;
        if (player && player->m_IsActive && Covers(*player, revivable->GetGameObject()->GetPosition()))
        {
            if (!revivable->m_IsTemporaryRevived)
                revivable->ReviveTemporary(true, false);
        }
        else if (revivable->m_IsTemporaryRevived)
            revivable->ReviveTemporary(false, false);
    }
}

// --- Generated objects -------------------------------------------------------------------------

CircleManager::CircleObject CircleManager::MakeObject(const char* _Name, GameObject* _Parent,
                                                      const MaterialAsset* _Material)
{
    CircleObject o;
    GameObject* go = GetScene().CreateObject(_Name, _Parent ? _Parent : GetGameObject());
    auto* filter = go->AddComponent<MeshFilter>();
    auto* renderer = go->AddComponent<MeshRenderer>();
    if (_Material)
        renderer->SetSharedMaterial(0, _Material->GetMaterial());
    o.m_Mesh = std::make_shared<Mesh>();
    filter->SetMesh(o.m_Mesh);
    o.m_Go = go;
    o.m_Mf = filter;
    o.m_Mr = renderer;
    return o;
}

void CircleManager::Upload(Mesh& _Mesh, bool _WithNormals)
{
    _Mesh.Clear();
    _Mesh.SetPositions(m_Scratch.m_Positions);
    _Mesh.SetUvs(m_Scratch.m_Uvs);
    if (_WithNormals)
        _Mesh.SetNormals(m_Scratch.m_Normals);
    _Mesh.SetIndices(m_Scratch.m_Indices);
}

void CircleManager::CreateBorders(Mesh& _Mesh, const Hull& _Hull)
{
    BuildBorderMesh(_Hull, m_BorderHeight, m_BorderUnderHeight, m_Scratch);
    Upload(_Mesh, false);
}

void CircleManager::RefreshArcGroups()
{
    std::span<const ArcGroup> groups = m_Outline.GetArcGroups();
    for (size_t i = 0; i < groups.size(); ++i)
    {
        if (i == m_Borders.size())
            m_Borders.push_back(MakeObject("Border", nullptr, m_BorderMaterial));
        CreateBorders(*m_Borders[i].m_Mesh, groups[i].m_Hull);
    }
    while (m_Borders.size() > groups.size())
    {
        Destroy(m_Borders.back().m_Go.Get());
        m_Borders.pop_back();
    }
}

void CircleManager::CreateCircleModels()
{
    // Every registered circle (active or not, contained or not), then the player's.
    std::vector<const Circle*> models;
    for (const Ref<Circle>& c : m_Circles)
        models.push_back(c.Get());
    if (const Circle* player = m_PlayerCircle.Get())
        models.push_back(player);

    const int circleLayer = Layers::Get("Circle");
    for (size_t i = 0; i < models.size(); ++i)
    {
        const Circle& circle = *models[i];
        if (!BuildDiscMesh(circle.m_Radius, m_PerimeterOffset, m_BorderThickness, m_Scratch))
            continue; // too small to draw: left as it was
        while (m_Bubbles.size() <= i)
        {
            CircleObject disc =
                MakeObject(("Circle_" + std::to_string(m_Bubbles.size())).c_str(), nullptr, m_CircleMaterial);
            disc.m_Go->SetLayer(circleLayer);
            if (Material* m = disc.m_Mr->GetMaterial(0))
                m->SetColour("_FillColor", glm::vec4(1, 0, 0, 1));
            CircleObject fog = MakeObject("CircleFog", disc.m_Go.Get(), m_CircleMaterial);
            fog.m_Go->SetLayer(circleLayer);
            fog.m_Go->SetLocalPosition({0.f, -1.f, 0.f});
            fog.m_Mf->SetMesh(disc.m_Mesh); // the fog shows its disc's mesh
            fog.m_Mesh = disc.m_Mesh;
            if (Material* m = fog.m_Mr->GetMaterial(0))
                m->SetColour("_FillColor", glm::vec4(0, 1, 0, 1));
            m_Bubbles.push_back(std::move(disc));
            m_FogBubbles.push_back(std::move(fog));
        }
        glm::vec3 centre = circle.GetGameObject()->GetPosition();
        CircleObject& disc = m_Bubbles[i];
        DiscLook look = GetDiscLook(centre, circle.m_Radius, m_BorderThickness);
        disc.m_Go->SetPosition(look.m_Position);
        Upload(*disc.m_Mesh, true);
        if (Material* m = disc.m_Mr->GetMaterial(0))
        {
            m->SetVector("_Center", look.m_Center);
            m->SetFloat("_Radius", look.m_Radius);
            m->SetFloat("_Thickness", look.m_Thickness);
        }
        CircleObject& fog = m_FogBubbles[i];
        DiscLook fogLook =
            GetFogLook(centre, circle.m_Radius, m_BorderThickness, m_FogOffset, m_FogBorderThickness);
        fog.m_Go->SetLocalPosition(fogLook.m_Position);
        fog.m_Go->SetLocalScale(glm::vec3(fogLook.m_Scale));
        if (Material* m = fog.m_Mr->GetMaterial(0))
        {
            m->SetVector("_Center", fogLook.m_Center);
            m->SetFloat("_Radius", fogLook.m_Radius);
            m->SetFloat("_Thickness", fogLook.m_Thickness);
        }
    }
    while (m_Bubbles.size() > models.size())
    {
        Destroy(m_Bubbles.back().m_Go.Get()); // its fog disc is its child
        m_Bubbles.pop_back();
        m_FogBubbles.pop_back();
    }
}

REGISTER_STATE_SECTION(circles,
                       [](nlohmann::json& _Dump)
                       {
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
