// CircleManager: the registry of oxygen circles. It answers whether a ground position lies inside
// the breathable area, revives the revivable objects a circle reaches, and after every change
// rebuilds the merged outline and three sets of generated objects (pooled by index): a disc per
// circle, a fog disc under each, and a border wall along each closed outline.
#pragma once

#include "frame/SingletonMB.h"
#include "oxygen/Circle.h"
#include "oxygen/CircleMeshes.h"
#include "oxygen/CircleOutline.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

class Circle;
class Revivable;

namespace Engine
{
class MaterialAsset;
class Mesh;
class MeshFilter;
class MeshRenderer;
} // namespace Engine

class CircleManager : public SingletonMB<CircleManager>
{
public:
    struct CircleObject
    {
        Engine::Ref<Engine::GameObject> m_Go;
        Engine::Ref<Engine::MeshFilter> m_Mf;
        Engine::Ref<Engine::MeshRenderer> m_Mr;
        std::shared_ptr<Engine::Mesh> m_Mesh;
    };
    using Intersection = CircleOutline::Intersection;
    using Arc = CircleOutline::Arc;
    using ArcGroup = CircleOutline::ArcGroup;
    using Hull = CircleOutline::Hull;

    // Authored.
    float m_PerimeterOffset = 2.f;
    float m_SafeAngle = 0.1f;
    float m_BorderHeight = 1.2f;
    float m_BorderUnderHeight = 0.5f;
    float m_BorderThickness = 0.2f;
    float m_FogOffset = 3.f;
    float m_FogBorderThickness = 2.f;
    const Engine::MaterialAsset* m_CircleMaterial = nullptr;
    const Engine::MaterialAsset* m_BorderMaterial = nullptr;

    bool m_IsDirty = false;
    bool m_IsPlayerDirty = false;

    void RegisterCircle(Circle* _Circle);
    void UnregisterCircle(Circle* _Circle);
    void SetPlayerCircle(Circle* _Circle);
    void RegisterRevivable(Revivable* _Revivable);
    void SetDirty() { m_IsDirty = true; }
    void SetPlayerDirty() { m_IsPlayerDirty = true; }
    // Forgets every circle and destroys every generated object (the planet is being left).
    void Clear();

    // Whether some registered non-player circle (active or not) is nearer to _Position than its
    // radius + _Range, horizontally.
    bool IsPositionInside(const glm::vec3& _Position, float _Range) const;

    static float GetCircleDistance(const Circle& _Circle, const glm::vec3& _Position);
    static float GetCircleDistance(const Engine::GameObject& _A, const Engine::GameObject& _B);
    static float GetCircleDistance(const Circle& _A, const Circle& _B);
    static float GetSignedAngle(const Circle& _Circle, const glm::vec3& _Position);

    std::span<const ArcGroup> GetArcGroups() const { return m_Outline.GetArcGroups(); }
    const std::vector<Engine::Ref<Circle>>& GetCircles() const { return m_Circles; }
    Circle* GetPlayerCircle() const { return m_PlayerCircle.Get(); }
    size_t GetBubbleCount() const { return m_Bubbles.size(); }
    size_t GetBorderCount() const { return m_Borders.size(); }

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Start() override;
    void Update() override;

private:
    void Refresh();
    void RefreshRevivables();
    void RefreshTemporaryRevivables();
    void RefreshArcGroups();
    void CreateBorders(Engine::Mesh& _Mesh, const Hull& _Hull);
    void CreateCircleModels();
    CircleObject MakeObject(const char* _Name, Engine::GameObject* _Parent,
                            const Engine::MaterialAsset* _Material);
    void Upload(Engine::Mesh& _Mesh, bool _WithNormals);
    bool Covers(const Circle& _Circle, const glm::vec3& _Position) const;

    std::vector<Engine::Ref<Circle>> m_Circles;
    Engine::Ref<Circle> m_PlayerCircle;
    std::vector<Engine::Ref<Revivable>> m_Revivables;
    std::vector<CircleObject> m_Bubbles;
    std::vector<CircleObject> m_FogBubbles;
    std::vector<CircleObject> m_Borders;

    CircleOutline m_Outline;
    std::vector<OutlineCircle> m_Working; // m_Circles as the outline reads them
    mutable std::vector<OutlineCircle> m_Inside;
    MeshBuffers m_Scratch;
};
