// SoundManager: plays named sounds — one looping track (the music) and overlapping one-shots —
// muted while the player has sound turned off (the music is muted and restored without restarting).
#pragma once

#include "frame/SingletonMB.h"
#include "platform/core/Event.h"

#include <map>
#include <string>
#include <vector>

class SoundManager : public SingletonMB<SoundManager>
{
public:
    struct Sound
    {
        std::string m_SoundKey;
        float m_Volume = 1.f;
        std::string m_SoundSource; // clip name in the audio folder ("MainLoop_1")
        void Reflect(Engine::Reflector& _R);
    };

    std::vector<Sound> m_Sounds; // authored
    float m_VolumeMultiplier = 1.f;
    float m_VolumeLoop = 1.f;

    void PlayLoop(const std::string& _Key);
    // Starts decoding the loop's clip now, so that PlayLoop need not wait for it.
    void PrefetchLoop(const std::string& _Key) const;
    void PlayOneShot(const std::string& _Key);
    void StopLoop();

    // The key of the loop playing now ("" when none).
    const std::string& GetCurrentLoop() const { return m_CurrentLoop; }

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;

private:
    void OnSoundToggled(bool _Enabled);

    std::map<std::string, const Sound*> m_SoundDic;
    std::string m_CurrentLoop;
    Engine::Subscription m_SoundToggled;
};
