/*
 * Opens the default OpenAL output, builds the clips and voices on top of it, and applies master
 * volume and mute through the listener's gain. Open runs first in the constructor's initialiser
 * list, so IsOpen already tells the later members whether they may use OpenAL.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cassert>

namespace Engine
{
namespace
{
bool s_DeviceAlive = false;
} // namespace

struct AudioDevice::Output
{
    ALCdevice* m_Device = nullptr;
    ALCcontext* m_Context = nullptr;

    Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output()
    {
        // A context should not be current while it is destroyed, and a device closes only once its
        // contexts are gone. The null checks serve an Open that failed halfway.
        alcMakeContextCurrent(nullptr);
        if (m_Context)
            alcDestroyContext(m_Context);
        if (m_Device)
            alcCloseDevice(m_Device);
    }
};

std::unique_ptr<AudioDevice::Output> AudioDevice::Open(AudioOutput _Output)
{
    // Checked before anything opens: a second context would silently take over the first.
    assert(!s_DeviceAlive && "one AudioDevice at a time");
    s_DeviceAlive = true;
    if (_Output == AudioOutput::None)
        return nullptr;
    auto output = std::make_unique<Output>();
    output->m_Device = alcOpenDevice(nullptr);
    if (output->m_Device)
        output->m_Context = alcCreateContext(output->m_Device, nullptr);
    // Catches a missing device, a missing context and one that cannot be made current; on return,
    // output's destructor undoes what did open.
    if (!output->m_Context || !alcMakeContextCurrent(output->m_Context))
    {
        Log::Warning("No sound device could be opened: the game runs without sound");
        return nullptr;
    }
    return output;
}

AudioDevice::AudioDevice(std::filesystem::path _ClipFolder, AudioOutput _Output, int _OneShotVoices)
    : m_Output(Open(_Output)), m_Clips(std::move(_ClipFolder), IsOpen()), m_Loop(m_Clips, IsOpen()),
      m_OneShots(m_Clips, IsOpen(), _OneShotVoices)
{
}

AudioDevice::~AudioDevice()
{
    s_DeviceAlive = false;
}

void AudioDevice::SetMasterVolume(float _Volume)
{
    m_MasterVolume = CheckedVolume(_Volume, "master volume");
    ApplyListenerGain();
}

void AudioDevice::SetMuted(bool _Muted)
{
    m_Muted = _Muted;
    ApplyListenerGain();
}

void AudioDevice::ApplyListenerGain() const
{
    // Muting leaves m_MasterVolume alone: at 0.5 the gain goes to 0, then back to 0.5.
    if (IsOpen())
        alListenerf(AL_GAIN, m_Muted ? 0.0f : m_MasterVolume);
}

} // namespace Engine
