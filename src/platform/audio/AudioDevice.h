// The game's sound output: the default OpenAL device and its context, the clips of one folder, one
// loop voice and a small pool of one-shot voices, with a master volume and mute.
//
// When no device can be opened, one warning is logged and every call still works, silently: clips are
// decoded and checked, the voices remember what they were asked. AudioOutput::None asks for the same
// silence without trying a device (and without the warning). One AudioDevice at a time: OpenAL has
// one current context per process.
#pragma once

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSources.h"

#include <filesystem>
#include <memory>

namespace Engine
{

enum class AudioOutput
{
    Default, // the system's default device
    None     // silent on purpose (headless runs)
};

class AudioDevice
{
public:
    static constexpr int c_DefaultOneShotVoices = 8;

    explicit AudioDevice(std::filesystem::path _ClipFolder, AudioOutput _Output = AudioOutput::Default,
                         int _OneShotVoices = c_DefaultOneShotVoices);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsOpen() const { return m_Output != nullptr; }

    AudioClips& Clips() { return m_Clips; }
    LoopSource& Loop() { return m_Loop; }
    OneShotSources& OneShots() { return m_OneShots; }

    // Scales every voice; [0, 1].
    void SetMasterVolume(float _Volume);
    float MasterVolume() const { return m_MasterVolume; }
    // Silences every voice without stopping any; the master volume is kept for unmuting.
    void SetMuted(bool _Muted);
    bool IsMuted() const { return m_Muted; }

private:
    struct Output;

    static std::unique_ptr<Output> Open(AudioOutput _Output);
    void ApplyListenerGain() const;

    // Destroyed from the bottom up: the voices before the clips they play, the clips before the
    // context their buffers live in.
    std::unique_ptr<Output> m_Output;
    AudioClips m_Clips;
    LoopSource m_Loop;
    OneShotSources m_OneShots;
    float m_MasterVolume = 1.0f;
    bool m_Muted = false;
};

} // namespace Engine
