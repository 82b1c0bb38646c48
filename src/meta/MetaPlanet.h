// MetaPlanet: one level's planet on the planet map. Its renderer's own material blends a dead look
// into a revived one ("_TexLerp" 0 → 1, colour m_InactiveColor → m_ActiveColor); its props swap a
// dead-look object for a revived one, shrinking the first and growing the second one after the
// other. The destination of the ship's flight pulses in scale until the map is left.
//
//   {"type": "MetaPlanet", "m_PlanetRenderer": "Surface", "m_Props": [{"m_InactiveProp": "Stalk",
//    "m_ActiveProp": "Tree"}], "m_InactiveColor": "#9c8f93", "m_ActiveColor": "#ffffff"}
#pragma once

#include "frame/IStateObject.h"
#include "platform/core/Component.h"
#include "platform/core/Curve.h"

#include <glm/glm.hpp>

#include <vector>

namespace Engine
{
class Material;
class MeshRenderer;
} // namespace Engine

class MetaPlanet : public Engine::Component, public IStateObject
{
public:
    struct MetaProp
    {
        Engine::Ref<Engine::GameObject> m_InactiveProp; // may be absent
        Engine::Ref<Engine::GameObject> m_ActiveProp;   // may be absent
        void Reflect(Engine::Reflector& _R);
    };

    static constexpr float c_PropMinScale = 0.01f;

    // Authored.
    Engine::Ref<Engine::MeshRenderer> m_PlanetRenderer;
    std::vector<MetaProp> m_Props;
    glm::vec4 m_InactiveColor{0.6f, 0.56f, 0.58f, 1.f};
    glm::vec4 m_ActiveColor{1.f};
    float m_ActivationDuration = 1.5f; // the surface's change, and the props' whole stagger
    float m_PropActivationDuration = 0.5f;
    Engine::AnimationCurve m_PropActivationCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float m_PulseDuration = 1.f;
    float m_PulseScaleFactor = 1.1f;
    Engine::AnimationCurve m_PulseCurve{{{0.f, 0.f, 0.f, 0.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}}};

    // The revived or dead look: at once, or (reviving only) animated.
    void SetActive(bool _Active, bool _Immediate);
    // Pulses for good.
    void PlayPulse();
    bool IsActive() const { return m_IsActive; }
    bool IsPulsing() const { return !m_Pulse.IsNull(); }

    // --- IStateObject: "active", "pulsing" ---------------------------------------------------------
    const char* GetStateKind() const override { return "MetaPlanet"; }
    void WriteState(nlohmann::json& _Entry) const override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;

private:
    Engine::Material* GetMaterial();
    Engine::Sequence TextureChange();
    Engine::Sequence PropsActivation();
    Engine::Sequence PropActivation(MetaProp _Prop);
    Engine::Sequence Pulse();

    bool m_IsActive = false;
    Engine::SequenceHandle m_Pulse;
};
