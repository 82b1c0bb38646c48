/*
 * Requests set one pending flag per strength, and the late update turns at most one flag into a
 * vibration, trying heavy before medium before light. The flags and last-play times are shared
 * between the inline request methods and that update, so a request costs nothing until the end of
 * the frame.
 */
#include "services/HapticManager.h"

#include "frame/SaveManager.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Time.h"
#include "platform/device/Haptics.h"

REGISTER_COMPONENT(HapticManager);

void HapticManager::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_MinLightFrequency", m_MinLightFrequency);
    _R.Field("m_MinMediumFrequency", m_MinMediumFrequency);
    _R.Field("m_MinHardFrequency", m_MinHardFrequency);
}

void HapticManager::Start()
{
    SaveManager* save = SaveManager::Instance();
    m_CanPlayHaptic = !save || save->IsVibrationEnabled();
}

void HapticManager::LateUpdate()
{
    using Engine::Haptics::Impact;
    double now = Engine::Time::Now();
    // Heavy first, then medium, then light: at most one vibration per frame.
    struct Strength
    {
        bool& pending;
        double& last;
        float interval;
        Impact impact;
    };
    // The rows hold references, so clearing a flag or storing a time below changes the member
    // itself. A flag that isn't served stays set: with heavy and light requested together, heavy
    // plays now and light on a later frame, once more than m_MinLightFrequency has passed since
    // the last light one.
    Strength strengths[] = {{m_PlayHardHaptic, m_HardHapticTime, m_MinHardFrequency, Impact::Heavy},
                            {m_PlayMediumHaptic, m_MediumHapticTime, m_MinMediumFrequency, Impact::Medium},
                            {m_PlayLightHaptic, m_LightHapticTime, m_MinLightFrequency, Impact::Light}};
    for (Strength& s : strengths)
        if (s.pending && now - s.last > s.interval)
        {
            s.pending = false;
            s.last = now;
            Engine::Haptics::Play(s.impact);
            return;
        }
}
