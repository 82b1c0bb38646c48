// CircleManager: the registry of oxygen circles. It answers whether a ground position lies inside the
// breathable area and, after every change of the circles, rebuilds the merged outline, refreshes the
// generated discs, fog discs and walls (CircleModels) and revives what the circles now reach
// (CircleRevival). It is the oxygen area the economy's spawn spots ask. Each frame it clears the
// scene fog over the area (every circle as wide as its fog disc, the player's as wide as itself) and
// over the live fog-clear zones, so the living part of the planet stands out of the haze.
#pragma once

#include "economy/EconomyLinks.h"
#include "frame/SingletonMB.h"
#include "oxygen/Circle.h"
#include "oxygen/CircleModels.h"
#include "oxygen/CircleOutline.h"
#include "oxygen/CircleRevival.h"

#include <glm/glm.hpp>

#include <span>
#include <vector>

class ICircleRevivable;

class CircleManager : public SingletonMB<CircleManager>, public IOxygenArea
{
public:
    using ArcGroup = CircleOutline::ArcGroup;

    // Authored: the look of the generated objects (its fields are authored on this component), and
    // the outline's angle margin.
    CircleModels::Settings m_Look;
    float m_SafeAngle = 0.1f;

    void RegisterCircle(Circle* _Circle);
    void UnregisterCircle(Circle* _Circle);
    void SetPlayerCircle(Circle* _Circle);
    void RegisterRevivable(ICircleRevivable* _Revivable);
    void SetDirty() { m_IsDirty = true; }
    void SetPlayerDirty() { m_IsPlayerDirty = true; }
    // Forgets every circle and destroys every generated object (the planet is being left).
    void Clear();

    // Whether some registered non-player circle (active or not) is nearer to _Position than its
    // radius + _Range, horizontally.
    bool IsPositionInside(const glm::vec3& _Position, float _Range) const override;

    std::span<const ArcGroup> GetArcGroups() const { return m_Outline.GetArcGroups(); }
    const std::vector<Engine::Ref<Circle>>& GetCircles() const { return m_Circles; }
    Circle* GetPlayerCircle() const { return m_PlayerCircle.Get(); }
    size_t GetBubbleCount() const { return m_Models.GetBubbleCount(); }
    size_t GetBorderCount() const { return m_Models.GetBorderCount(); }

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Start() override;
    void Update() override;

private:
    void Refresh();
    void ClearFog();

    bool m_IsDirty = false;
    bool m_IsPlayerDirty = false;
    std::vector<Engine::Ref<Circle>> m_Circles;
    Engine::Ref<Circle> m_PlayerCircle;
    CircleOutline m_Outline;
    CircleModels m_Models;
    CircleRevival m_Revival;
    std::vector<OutlineCircle> m_Working; // m_Circles as the outline reads them
    mutable std::vector<OutlineCircle> m_Inside;
    std::vector<const Circle*> m_Drawn; // what gets a disc: every circle, then the player's
};
