/*
 * Keeps pools of scene objects in step with the arc groups and circles it is given. Each refresh
 * builds one mesh at a time in the shared scratch buffers, uploads it to the pooled object of the
 * same index, then removes surplus objects from the back. Discs and fog discs are created in
 * pairs, and one upload serves both because they share a mesh.
 */
#include "oxygen/CircleModels.h"

#include "oxygen/Circle.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/render/scene/MaterialAsset.h"
#include "platform/render/scene/MeshFilter.h"
#include "platform/render/scene/MeshRenderer.h"

#include <string>

using namespace Engine;

namespace
{
// Sets only what varies with the circle. The fill colour is given once in AddDisc, and the caller
// applies position and scale.
void SetDiscLook(MeshRenderer& _Renderer, const DiscLook& _Look)
{
    if (Material* m = _Renderer.GetMaterial(0))
    {
        m->SetVector("_Center", _Look.m_Center);
        m->SetFloat("_Radius", _Look.m_Radius);
        m->SetFloat("_Thickness", _Look.m_Thickness);
    }
}
} // namespace

void CircleModels::Refresh(GameObject& _Parent, const Settings& _Settings,
                           std::span<const CircleOutline::ArcGroup> _Groups,
                           std::span<const Circle* const> _Circles)
{
    RefreshBorders(_Parent, _Settings, _Groups);
    RefreshDiscs(_Parent, _Settings, _Circles);
}

void CircleModels::Clear()
{
    for (auto* list : {&m_Bubbles, &m_FogBubbles, &m_Borders})
    {
        for (Model& o : *list)
            Destroy(o.m_Go.Get());
        // With the lists empty, the next Refresh builds the pools again from index 0.
        list->clear();
    }
}

CircleModels::Model CircleModels::MakeModel(const char* _Name, GameObject& _Parent,
                                            const MaterialAsset* _Material)
{
    Model o;
    GameObject* go = _Parent.GetScene().CreateObject(_Name, &_Parent);
    auto* filter = go->AddComponent<MeshFilter>();
    auto* renderer = go->AddComponent<MeshRenderer>();
    if (_Material)
        renderer->SetSharedMaterial(0, _Material->GetMaterial());
    // Each model starts with an empty mesh of its own, held here as well so that later uploads can
    // reach it without asking the filter.
    o.m_Mesh = std::make_shared<Mesh>();
    filter->SetMesh(o.m_Mesh);
    o.m_Go = go;
    o.m_Mf = filter;
    o.m_Mr = renderer;
    return o;
}

// Reads m_Scratch, so a builder must have filled it for this mesh just before the call.
void CircleModels::Upload(Mesh& _Mesh, bool _WithNormals)
{
    // Old data goes first: the point count may have shrunk, and old indices could then refer to
    // vertices that no longer exist.
    _Mesh.Clear();
    _Mesh.SetPositions(m_Scratch.m_Positions);
    _Mesh.SetUvs(m_Scratch.m_Uvs);
    if (_WithNormals)
        _Mesh.SetNormals(m_Scratch.m_Normals);
    _Mesh.SetIndices(m_Scratch.m_Indices);
}

void CircleModels::RefreshBorders(GameObject& _Parent, const Settings& _Settings,
                                  std::span<const CircleOutline::ArcGroup> _Groups)
{
    for (size_t i = 0; i < _Groups.size(); ++i)
    {
        // The index rises by one, so the pool is at most one short here. The material is applied
        // on creation only; a reused wall just gets new geometry.
        if (i == m_Borders.size())
            m_Borders.push_back(MakeModel("Border", _Parent, _Settings.m_BorderMaterial));
        BuildBorderMesh(_Groups[i].m_Hull, _Settings.m_BorderHeight, _Settings.m_BorderUnderHeight,
                        m_Scratch);
        Upload(*m_Borders[i].m_Mesh, false);
    }
    // Trimming from the back keeps the remaining walls matched to their groups: going from 5 to 3
    // removes walls 4 and 3.
    while (m_Borders.size() > _Groups.size())
    {
        Destroy(m_Borders.back().m_Go.Get());
        m_Borders.pop_back();
    }
}

void CircleModels::AddDisc(GameObject& _Parent, const Settings& _Settings)
{
    const int circleLayer = Layers::Get("Circle");
    Model disc = MakeModel(("Circle_" + std::to_string(m_Bubbles.size())).c_str(), _Parent,
                           _Settings.m_CircleMaterial);
    disc.m_Go->SetLayer(circleLayer);
    if (Material* m = disc.m_Mr->GetMaterial(0))
        m->SetColour("_FillColor", glm::vec4(1, 0, 0, 1));
    // Parented to the disc, so it moves with it and its position and scale are local to it.
    Model fog = MakeModel("CircleFog", *disc.m_Go, _Settings.m_CircleMaterial);
    fog.m_Go->SetLayer(circleLayer);
    fog.m_Go->SetLocalPosition({0.f, -1.f, 0.f});
    fog.m_Mf->SetMesh(disc.m_Mesh); // the fog shows its disc's mesh
    // Replaces the handle to the empty mesh from MakeModel, so both models now name the one mesh
    // that is refilled.
    fog.m_Mesh = disc.m_Mesh;
    if (Material* m = fog.m_Mr->GetMaterial(0))
        m->SetColour("_FillColor", glm::vec4(0, 1, 0, 1));
    // Both lists grow together, which lets one index address a disc and its fog.
    m_Bubbles.push_back(std::move(disc));
    m_FogBubbles.push_back(std::move(fog));
}

void CircleModels::RefreshDiscs(GameObject& _Parent, const Settings& _Settings,
                                std::span<const Circle* const> _Circles)
{
    for (size_t i = 0; i < _Circles.size(); ++i)
    {
        const Circle& circle = *_Circles[i];
        if (!BuildDiscMesh(circle.m_Radius, _Settings.m_PerimeterOffset, _Settings.m_BorderThickness,
                           m_Scratch))
            continue; // too small to draw: left as it was
        // A loop, because skipped circles may have left the pool several short. If circle 0 is too
        // small and circle 1 is not, an empty pool gets two pairs here, and the first keeps an
        // empty mesh.
        while (m_Bubbles.size() <= i)
            AddDisc(_Parent, _Settings);
        const glm::vec3 centre = circle.GetGameObject()->GetPosition();
        // Taken after the pool has grown, since adding a disc can move the elements and would
        // leave an earlier reference dangling.
        Model& disc = m_Bubbles[i];
        const DiscLook look = GetDiscLook(centre, circle.m_Radius, _Settings.m_BorderThickness);
        disc.m_Go->SetPosition(look.m_Position);
        // Uses the scratch filled by BuildDiscMesh above; AddDisc does not touch it in between.
        Upload(*disc.m_Mesh, true);
        SetDiscLook(*disc.m_Mr, look);
        Model& fog = m_FogBubbles[i];
        const DiscLook fogLook = GetFogLook(centre, circle.m_Radius, _Settings.m_BorderThickness,
                                            _Settings.m_FogOffset, _Settings.m_FogBorderThickness);
        fog.m_Go->SetLocalPosition(fogLook.m_Position);
        fog.m_Go->SetLocalScale(glm::vec3(fogLook.m_Scale));
        SetDiscLook(*fog.m_Mr, fogLook);
    }
    // Skipped circles still count towards the size, so a disc goes only when its index is past the
    // end of the list.
    while (m_Bubbles.size() > _Circles.size())
    {
        Destroy(m_Bubbles.back().m_Go.Get()); // its fog disc is its child
        m_Bubbles.pop_back();
        m_FogBubbles.pop_back();
    }
}
