// Decoding of audio files into 16-bit samples: WAV (16-bit PCM) and Ogg Vorbis, mono or stereo.
// Every length and offset in a file is checked against the bytes that are really there.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine
{

// Samples interleaved by channel: left, right, left, right... for stereo.
struct PcmSound
{
    int channels = 0;
    int sampleRate = 0;
    std::vector<std::int16_t> samples;

    int Frames() const { return channels ? int(samples.size() / std::size_t(channels)) : 0; }
};

// Says what is wrong with the bytes; the caller adds the file name.
class AudioDecodeError : public std::runtime_error
{
public:
    explicit AudioDecodeError(const std::string& _Message) : std::runtime_error(_Message) {}
};

PcmSound DecodeWav(std::span<const std::uint8_t> _Bytes);
PcmSound DecodeOgg(std::span<const std::uint8_t> _Bytes);

} // namespace Engine
