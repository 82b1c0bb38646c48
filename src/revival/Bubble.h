// Bubble: the dome over one of the ground's bubbles. Its hole renderer ("BubbleHole" shader) is open
// above a threshold that swings between m_YRange.x and m_YRange.y, a full period every
// 2π / m_YSpeed seconds of game time, so the dome seems to breathe.
//
//   {"type": "Bubble", "m_HoleRenderer": "Dome", "m_YRange": [0.05, 0.2], "m_YSpeed": 1.5}
#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace Engine
{
class MeshRenderer;
}

class Bubble : public Engine::Component
{
public:
    // Authored.
    Engine::Ref<Engine::MeshRenderer> m_HoleRenderer;
    glm::vec2 m_YRange{0.05f, 0.2f}; // lowest and highest threshold, over the radius
    float m_YSpeed = 1.5f;           // radians per second
    float m_Radius = 1.f;

    void SetRadius(float _Radius) { m_Radius = _Radius; }

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Update() override;
};
