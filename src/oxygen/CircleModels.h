// CircleModels: the generated objects of the oxygen area, pooled by index under the registry's
// object — a disc per circle with a fog disc under it (showing the same mesh, scaled), and a border
// wall along each closed outline. Refreshed after every change of the circles.
#pragma once

#include "oxygen/CircleMeshes.h"
#include "oxygen/CircleOutline.h"
#include "platform/core/Ref.h"

#include <memory>
#include <span>
#include <vector>

class Circle;

namespace Engine
{
class GameObject;
class MaterialAsset;
class Mesh;
class MeshFilter;
class MeshRenderer;
} // namespace Engine

class CircleModels
{
public:
    // The registry's authored look.
    struct Settings
    {
        float m_PerimeterOffset = 2.f;
        float m_BorderHeight = 1.2f;
        float m_BorderUnderHeight = 0.5f;
        float m_BorderThickness = 0.2f;
        float m_FogOffset = 3.f;
        float m_FogBorderThickness = 2.f;
        const Engine::MaterialAsset* m_CircleMaterial = nullptr;
        const Engine::MaterialAsset* m_BorderMaterial = nullptr;
    };

    // One wall per arc group; one disc and fog disc per circle, in order (the player's last).
    void Refresh(Engine::GameObject& _Parent, const Settings& _Settings,
                 std::span<const CircleOutline::ArcGroup> _Groups, std::span<const Circle* const> _Circles);
    // Destroys every generated object.
    void Clear();

    size_t GetBubbleCount() const { return m_Bubbles.size(); }
    size_t GetBorderCount() const { return m_Borders.size(); }

private:
    struct Model
    {
        Engine::Ref<Engine::GameObject> m_Go;
        Engine::Ref<Engine::MeshFilter> m_Mf;
        Engine::Ref<Engine::MeshRenderer> m_Mr;
        std::shared_ptr<Engine::Mesh> m_Mesh;
    };

    static Model MakeModel(const char* _Name, Engine::GameObject& _Parent,
                           const Engine::MaterialAsset* _Material);
    void RefreshBorders(Engine::GameObject& _Parent, const Settings& _Settings,
                        std::span<const CircleOutline::ArcGroup> _Groups);
    void RefreshDiscs(Engine::GameObject& _Parent, const Settings& _Settings,
                      std::span<const Circle* const> _Circles);
    void AddDisc(Engine::GameObject& _Parent, const Settings& _Settings);
    void Upload(Engine::Mesh& _Mesh, bool _WithNormals);

    std::vector<Model> m_Bubbles;
    std::vector<Model> m_FogBubbles; // m_FogBubbles[i] is a child of m_Bubbles[i]
    std::vector<Model> m_Borders;
    MeshBuffers m_Scratch;
};
