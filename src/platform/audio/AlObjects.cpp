/*
 * Wraps OpenAL buffer and source names in move-only owners that delete them on destruction, and
 * limits volumes to a usable range. OpenAL keeps an error until alGetError reads it, so the calls
 * that report failure read it once beforehand to drop an older error, then again to judge their
 * own work.
 */
#include "platform/audio/AlObjects.h"

#include "platform/audio/AudioDecode.h"
#include "platform/core/Log.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace Engine
{

AlBuffer::AlBuffer(const PcmSound& _Sound)
{
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    const ALenum format = _Sound.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes: 3 stereo frames are 6 samples, so 12 bytes.
    alBufferData(name, format, _Sound.samples.data(), ALsizei(_Sound.samples.size() * sizeof(std::int16_t)),
                 _Sound.sampleRate);
    if (alGetError() != AL_NO_ERROR)
    {
        // If the generation itself failed, name is still 0, which OpenAL ignores when deleting.
        alDeleteBuffers(1, &name);
        return;
    }
    m_Name = name;
}

AlBuffer::~AlBuffer()
{
    if (m_Name)
        alDeleteBuffers(1, &m_Name);
}

AlBuffer::AlBuffer(AlBuffer&& _Other) noexcept : m_Name(std::exchange(_Other.m_Name, 0)) {}

AlBuffer& AlBuffer::operator=(AlBuffer&& _Other) noexcept
{
    // The old name moves into _Other, whose destructor deletes it. Moving an object onto itself
    // changes nothing.
    std::swap(m_Name, _Other.m_Name);
    return *this;
}

AlSource AlSource::Generate()
{
    alGetError();
    AlSource source;
    alGenSources(1, &source.m_Name);
    if (alGetError() != AL_NO_ERROR)
    {
        Log::Warning("OpenAL could not create a sound source");
        source.m_Name = 0;
        return source;
    }
    // Relative to the listener, position zero is the listener itself, so a mono clip stays centred
    // wherever the listener is. Zero rolloff turns off fading with distance.
    alSourcei(source.m_Name, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source.m_Name, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source.m_Name, AL_ROLLOFF_FACTOR, 0.0f);
    return source;
}

AlSource::~AlSource()
{
    if (m_Name)
    {
        alSourceStop(m_Name);
        alSourcei(m_Name, AL_BUFFER, 0); // a buffer still attached could not be deleted
        alDeleteSources(1, &m_Name);
    }
}

AlSource::AlSource(AlSource&& _Other) noexcept : m_Name(std::exchange(_Other.m_Name, 0)) {}

AlSource& AlSource::operator=(AlSource&& _Other) noexcept
{
    std::swap(m_Name, _Other.m_Name);
    return *this;
}

bool AlSource::IsPlaying() const
{
    if (!m_Name)
        return false;
    ALint state = AL_STOPPED;
    alGetSourcei(m_Name, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool AlSource::Play(unsigned _Buffer, bool _Looping, float _Gain)
{
    // True keeps the callers from logging a failure when there is no source or no buffer.
    if (!m_Name || !_Buffer)
        return true; // silent on purpose
    alGetError();
    alSourceStop(m_Name); // a buffer cannot be swapped under a playing source
    alSourcei(m_Name, AL_BUFFER, ALint(_Buffer));
    alSourcei(m_Name, AL_LOOPING, _Looping ? AL_TRUE : AL_FALSE);
    alSourcef(m_Name, AL_GAIN, _Gain);
    alSourcePlay(m_Name);
    return alGetError() == AL_NO_ERROR;
}

void AlSource::Stop()
{
    if (m_Name)
        alSourceStop(m_Name);
}

void AlSource::SetGain(float _Gain)
{
    if (m_Name)
        alSourcef(m_Name, AL_GAIN, _Gain);
}

float CheckedVolume(float _Volume, std::string_view _What)
{
    // Tested before the clamp, because std::clamp hands NaN through and would turn positive
    // infinity into full volume.
    if (!std::isfinite(_Volume))
    {
        Log::Warning("The " + std::string(_What) + " is not a finite number; it is set to 0");
        return 0.0f;
    }
    return std::clamp(_Volume, 0.0f, 1.0f);
}

} // namespace Engine
