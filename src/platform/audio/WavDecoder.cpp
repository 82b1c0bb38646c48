// RIFF WAVE: "RIFF" <size> "WAVE", then chunks of <id:4> <size:4, little-endian> <body> [pad to even].
// We need "fmt " (PCM, 16 bits, 1 or 2 channels) and "data"; every other chunk is skipped.
#include "platform/audio/AudioDecode.h"

#include <optional>
#include <string_view>

namespace Engine
{
namespace
{
constexpr std::uint16_t c_FormatPcm = 1;
constexpr std::uint16_t c_FormatExtensible = 0xFFFE;

// Reads little-endian whatever the machine's own byte order: bytes 0x44 0xAC give 0xAC44, which is
// 44100. The caller makes sure both bytes exist.
std::uint16_t U16(std::span<const std::uint8_t> _Bytes, std::size_t _At)
{
    return std::uint16_t(_Bytes[_At] | _Bytes[_At + 1] << 8);
}

std::uint32_t U32(std::span<const std::uint8_t> _Bytes, std::size_t _At)
{
    return std::uint32_t(U16(_Bytes, _At)) | std::uint32_t(U16(_Bytes, _At + 2)) << 16;
}

std::string_view Tag(std::span<const std::uint8_t> _Bytes, std::size_t _At)
{
    // The view points into _Bytes without copying, so it is valid only while those bytes are.
    return std::string_view(reinterpret_cast<const char*>(_Bytes.data() + _At), 4);
}

struct Format
{
    int channels;
    int sampleRate;
};

Format ReadFormat(std::span<const std::uint8_t> _Chunk)
{
    // The last field read below, the bits at offset 14, ends at byte 16.
    if (_Chunk.size() < 16)
        throw AudioDecodeError("the fmt chunk is too short");
    // An extensible chunk under 40 bytes has no complete GUID; it keeps its extensible tag and is
    // refused as not PCM.
    std::uint16_t tag = U16(_Chunk, 0);
    // The extensible form carries the real format in the first two bytes of its sub-format GUID.
    if (tag == c_FormatExtensible && _Chunk.size() >= 40)
        tag = U16(_Chunk, 24);
    const int channels = U16(_Chunk, 2);
    const std::uint32_t sampleRate = U32(_Chunk, 4);
    const int blockAlign = U16(_Chunk, 12);
    const int bits = U16(_Chunk, 14);
    if (tag != c_FormatPcm)
        throw AudioDecodeError("the samples are not PCM (format " + std::to_string(tag) + ")");
    if (bits != 16)
        throw AudioDecodeError("the samples have " + std::to_string(bits) + " bits, not 16");
    if (channels != 1 && channels != 2)
        throw AudioDecodeError("the sound has " + std::to_string(channels) + " channels, not 1 or 2");
    if (blockAlign != channels * 2)
        throw AudioDecodeError("the block size " + std::to_string(blockAlign) +
                               " does not match the channels");
    // Checked while still unsigned, so the cast to int below cannot overflow.
    if (sampleRate < 1000 || sampleRate > 192000)
        throw AudioDecodeError("the sample rate " + std::to_string(sampleRate) + " is out of range");
    return Format{channels, int(sampleRate)};
}
} // namespace

PcmSound DecodeWav(std::span<const std::uint8_t> _Bytes)
{
    // The length test comes first because Tag does not check its bounds.
    if (_Bytes.size() < 12 || Tag(_Bytes, 0) != "RIFF" || Tag(_Bytes, 8) != "WAVE")
        throw AudioDecodeError("not a RIFF WAVE file");

    std::optional<Format> format;
    std::span<const std::uint8_t> data;
    bool hasData = false;
    // The break below keeps at from passing the end, so this unsigned subtraction cannot wrap.
    // Fewer than 8 bytes left cannot hold a chunk header and end the loop.
    for (std::size_t at = 12; _Bytes.size() - at >= 8;)
    {
        const std::string_view id = Tag(_Bytes, at);
        const std::size_t size = U32(_Bytes, at + 4);
        const std::size_t body = at + 8;
        // Compared with what is left rather than adding size to body, a sum that could wrap where
        // size_t has 32 bits.
        if (size > _Bytes.size() - body)
            throw AudioDecodeError("the \"" + std::string(id) + "\" chunk claims " + std::to_string(size) +
                                   " bytes but " + std::to_string(_Bytes.size() - body) +
                                   " are left: the file is truncated");
        if (id == "fmt ")
            format = ReadFormat(_Bytes.subspan(body, size));
        else if (id == "data")
        {
            // Only a view is kept, and it is read after the loop, so "fmt " may come before or
            // after "data". If a chunk is repeated, the last one counts.
            data = _Bytes.subspan(body, size);
            hasData = true;
        }
        // Odd bodies are padded: a chunk at 12 with size 5 has its body at 20, and the next chunk
        // starts at 26.
        at = body + size + (size & 1);
        if (at > _Bytes.size())
            break; // a missing pad byte after the last chunk
    }
    if (!format)
        throw AudioDecodeError("no fmt chunk");
    if (!hasData)
        throw AudioDecodeError("no data chunk");
    const std::size_t frameBytes = std::size_t(format->channels) * 2;
    // A stereo frame takes 4 bytes, so 10 bytes of stereo data are refused, while 12 make 3
    // frames.
    if (data.empty() || data.size() % frameBytes != 0)
        throw AudioDecodeError("the data chunk holds " + std::to_string(data.size()) +
                               " bytes, not a whole number of sample frames");

    PcmSound sound{format->channels, format->sampleRate, std::vector<std::int16_t>(data.size() / 2)};
    // The cast reads the 16 bits as signed: 0xFFFF becomes -1.
    for (std::size_t i = 0; i < sound.samples.size(); ++i)
        sound.samples[i] = std::int16_t(U16(data, i * 2));
    return sound;
}

} // namespace Engine
