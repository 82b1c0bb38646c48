// Currency_Metal: a unique piece that clears the fog around itself for as long as its scene object
// exists, serves as a goal marker until it is collected, and may report its collection to analytics.
// The fog-clear zone is a child of the piece, so it goes with the piece's scene object.
#pragma once

#include "economy/Currency.h"
#include "frame/IGoalMarker.h"

#include <string>

class IFogClearZone;
class IProgressionTracker;

class Currency_Metal : public Currency, public IGoalMarker
{
public:
    // Authored.
    Engine::TemplateRef m_FogClearZonePrefab;
    float m_FogClearZoneRadius = 6.f;
    float m_FogClearZoneThickness = 2.f;
    bool m_NeedTracking = false;
    std::string m_TrackingKey;

    glm::vec3 GetGoalPosition() const override;
    bool IsGoalValidated() const override { return IsCollected(); }

    void Collect() override;

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;
    void Start() override;

private:
    Engine::Ref<IProgressionTracker> m_TrackingManager;
};
