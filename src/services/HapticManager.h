// HapticManager: turns requests for light, medium and heavy feedback into at most one vibration per
// frame, each strength rate-limited on its own, and only while vibration is enabled.
#pragma once

#include "frame/SingletonMB.h"

class HapticManager : public SingletonMB<HapticManager>
{
public:
    // Authored: minimum game seconds between two vibrations of each strength.
    float m_MinLightFrequency = 0.1f;
    float m_MinMediumFrequency = 0.2f;
    float m_MinHardFrequency = 0.4f;

    bool m_CanPlayHaptic = true;

    void PlayLightHaptic() { m_PlayLightHaptic = m_CanPlayHaptic; }
    void PlayMediumHaptic() { m_PlayMediumHaptic = m_CanPlayHaptic; }
    void PlayHardHaptic() { m_PlayHardHaptic = m_CanPlayHaptic; }
    void CanPlayHaptic(bool _CanPlay) { m_CanPlayHaptic = _CanPlay; }

    void Reflect(Engine::Reflector& _R) override;
    void Start() override;
    void LateUpdate() override;

private:
    bool m_PlayLightHaptic = false;
    double m_LightHapticTime = -1e9;
    bool m_PlayMediumHaptic = false;
    double m_MediumHapticTime = -1e9;
    bool m_PlayHardHaptic = false;
    double m_HardHapticTime = -1e9;
};
