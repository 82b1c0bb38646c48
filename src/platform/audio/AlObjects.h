// Owners of the OpenAL objects of this folder: buffers and sources. Name 0 means "none": every call
// on it is skipped, which is how the whole module goes silent without a device. The OpenAL types
// stay inside the .cpp files.
#pragma once

#include <string_view>

namespace Engine
{

struct PcmSound;

class AlBuffer
{
public:
    AlBuffer() = default;
    // Uploads the samples; the name stays 0 if OpenAL refuses them (the caller says which file).
    explicit AlBuffer(const PcmSound& _Sound);
    ~AlBuffer();
    AlBuffer(AlBuffer&& _Other) noexcept;
    AlBuffer& operator=(AlBuffer&& _Other) noexcept;

    unsigned Name() const { return m_Name; }

private:
    unsigned m_Name = 0;
};

class AlSource
{
public:
    AlSource() = default;
    // A source that plays at the listener, whatever its clip's channels.
    static AlSource Generate();
    ~AlSource();
    AlSource(AlSource&& _Other) noexcept;
    AlSource& operator=(AlSource&& _Other) noexcept;

    unsigned Name() const { return m_Name; }
    bool IsPlaying() const;
    // Stops, then plays the buffer from its start. False if OpenAL refused (the caller says what).
    bool Play(unsigned _Buffer, bool _Looping, float _Gain);
    void Stop();
    void SetGain(float _Gain);

private:
    unsigned m_Name = 0;
};

// NaN and infinity become 0 with a warning naming _What ("the loop volume"); the rest is clamped
// to [0, 1].
float CheckedVolume(float _Volume, std::string_view _What);

} // namespace Engine
