// OxygenView: the suit's oxygen gauge. It shows while the astronaut is out of the oxygen area in play
// and fills with the air it has left; under m_PulseThreshold the bar and its background pulse
// towards m_PulseColor and the gauge swells by up to m_PulseFactor, one pulse every m_PulseDuration
// seconds along m_PulseCurve, until the fill rises above the threshold again.
#pragma once

#include "platform/core/Curve.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "ui/View.h"

#include <glm/glm.hpp>

class OxygenView : public View<OxygenView>
{
public:
    // Authored.
    Engine::Ref<Engine::GameObject> m_ContainerTr; // the gauge, scaled while pulsing
    Engine::Ref<Engine::UI::Image> m_FillImage;
    Engine::Ref<Engine::UI::Image> m_BarImage;
    Engine::Ref<Engine::UI::Image> m_BgImage;
    float m_PulseDuration = 0.5f;
    float m_PulseFactor = 1.15f;
    float m_PulseThreshold = 0.35f;
    Engine::AnimationCurve m_PulseCurve{{{0.f, 0.f, 0.f, 0.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}}};
    glm::vec4 m_NormalColor{1.f};
    glm::vec4 m_PulseColor{1.f, 0.25f, 0.25f, 1.f};

    // _FillAmount of the air left (0..1); starts or stops the pulse as it crosses the threshold.
    void SetFillAmount(float _FillAmount);
    bool IsPulsing() const { return m_IsPulsing; }

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Update() override;

protected:
    void Init() override;

private:
    Engine::Sequence Pulse();
    void SetPulse(float _Amount);

    bool m_IsPulsing = false;
    Engine::SequenceHandle m_PulseSequence;
    glm::vec3 m_BaseScale{1.f};
};
