// BonusCurrencyPack: a currency pack drifting past the astronaut for a while. It starts at one of its
// anchors (picked at random) under the object it is played on and drifts along that anchor's
// direction; a touch on it opens the currency-pack popup and takes it away. It goes by itself after
// m_AvailabilityDuration seconds.
//
//   {"type": "BonusCurrencyPack", "m_TouchTrigger": "Touch", "m_FXTr": "FX", "m_AvailabilityDuration": 8,
//    "m_Anchors": [{"m_Offset": [-6, 1, 2], "m_Direction": [1.5, 0, 0]}]}
#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace Engine
{
class Collider;
}

class BonusCurrencyPack : public Engine::Component
{
public:
    struct Anchor
    {
        glm::vec3 m_Offset{0.f};    // local start position
        glm::vec3 m_Direction{0.f}; // drift per second

        void Reflect(Engine::Reflector& _R);
    };

    static constexpr float c_TouchDistance = 100.f;

    // Authored.
    std::vector<Anchor> m_Anchors;
    Engine::Ref<Engine::Collider> m_TouchTrigger;
    float m_AvailabilityDuration = 8.f;
    Engine::Ref<Engine::GameObject> m_FXTr; // turned along the drift

    void Play(Engine::GameObject* _Parent);
    bool IsPlaying() const { return m_IsPlaying; }

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Update() override;

private:
    Engine::Sequence Drift();

    bool m_IsPlaying = false;
    Anchor m_PickedAnchor;
};
