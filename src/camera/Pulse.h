// Pulse: makes an object (or a UI element) throb by scaling it in a loop.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Curve.h"

#include <glm/glm.hpp>

class Pulse : public Engine::Component
{
public:
    float m_PulseDuration = 0.6f;
    float m_PulseFactor = 1.15f; // scale factor at the curve's value 1
    Engine::AnimationCurve m_PulseCurve{{{0.f, 0.f, 0.f, 0.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}}};
    bool m_PulseOnEnable = false;
    glm::vec3 m_StartScale{1.f};

    // Starts one more endless loop; loops running together overwrite each other's scale.
    void PlayPulse();
    // Stops every loop; the scale stays where they left it.
    void StopPulse();

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Sequence PulseLoop();
};
