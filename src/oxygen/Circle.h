// Circle: one oxygen circle lying on the ground at its object's position — a bubble spot's circle,
// a rescued worker's passive circle, or the player's own.
#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

class CircleManager;

class Circle : public Engine::Component
{
public:
    float m_Radius = 0.f;
    Engine::Ref<CircleManager> m_CircleManager;
    bool m_IsPlayer = false;
    bool m_IsPassive = false; // breathable and part of the outline, but never revives anything
    bool m_IsActive = false;  // part of the outline and of revival; true after Init
    // Authored: a plain circle placed in content registers itself with its radius when it wakes
    // (circles of bubble spots, workers and the player are set up by their owners instead).
    bool m_InitOnAwake = false;

    // Registers with the registry (a player circle replaces the registry's player circle).
    void Init(bool _IsPlayer, bool _IsPassive);
    void SetRadius(float _Radius);
    void SetActive(bool _IsActive);
    bool IsPassive() const { return m_IsPassive; }
    bool IsActive() const { return m_IsActive; }
    float GetRadius() const { return m_Radius; }
    // Whether _Position lies inside the circle, horizontally.
    bool Covers(const glm::vec3& _Position) const;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;
    void OnDestroy() override;

private:
    void MarkDirty();
};
