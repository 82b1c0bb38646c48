// Ogg Vorbis through stb_vorbis, whose code lives in the system's stb library: only its declarations
// are taken from the header.
//
// stb_vorbis does not check the Ogg page checksums, and some damaged headers make it free memory it
// never allocated. So every page is checked here first: a damaged or truncated file is refused before
// stb_vorbis sees it.
#include "platform/audio/AudioDecode.h"

#include <array>
#include <climits>
#include <cstdlib>
#include <memory>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace Engine
{
namespace
{
// Ogg's CRC-32: polynomial 0x04C11DB7, most significant bit first, no reflection, no final xor.
constexpr std::array<std::uint32_t, 256> c_CrcTable = []
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i)
    {
        std::uint32_t crc = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? crc << 1 ^ 0x04C11DB7u : crc << 1;
        table[i] = crc;
    }
    return table;
}();

constexpr std::size_t c_PageHeader = 27; // up to and with the segment count
constexpr std::size_t c_CrcAt = 22;

void CheckPages(std::span<const std::uint8_t> _Bytes)
{
    int page = 0;
    for (std::size_t at = 0; at < _Bytes.size(); ++page)
    {
        const std::string where = "page " + std::to_string(page) + " at byte " + std::to_string(at);
        const std::span<const std::uint8_t> rest = _Bytes.subspan(at);
        if (rest.size() < c_PageHeader || rest[0] != 'O' || rest[1] != 'g' || rest[2] != 'g' ||
            rest[3] != 'S')
            throw AudioDecodeError(page == 0 ? "not an Ogg file"
                                             : where + " is not an Ogg page: the file is damaged");
        const std::size_t segments = rest[26];
        if (rest.size() < c_PageHeader + segments)
            throw AudioDecodeError(where + " is cut short: the file is truncated");
        std::size_t size = c_PageHeader + segments;
        for (std::size_t i = 0; i < segments; ++i)
            size += rest[c_PageHeader + i];
        if (rest.size() < size)
            throw AudioDecodeError(where + " is cut short: the file is truncated");

        std::uint32_t crc = 0;
        for (std::size_t i = 0; i < size; ++i)
        {
            const std::uint8_t byte = i >= c_CrcAt && i < c_CrcAt + 4 ? 0 : rest[i];
            crc = crc << 8 ^ c_CrcTable[(crc >> 24 ^ byte) & 0xFF];
        }
        const std::uint32_t stored = std::uint32_t(rest[c_CrcAt]) | std::uint32_t(rest[c_CrcAt + 1]) << 8 |
                                     std::uint32_t(rest[c_CrcAt + 2]) << 16 |
                                     std::uint32_t(rest[c_CrcAt + 3]) << 24;
        if (crc != stored)
            throw AudioDecodeError(where + " fails its checksum: the file is damaged");
        at += size;
    }
}
} // namespace

PcmSound DecodeOgg(std::span<const std::uint8_t> _Bytes)
{
    if (_Bytes.size() > std::size_t(INT_MAX))
        throw AudioDecodeError("the file is too large");
    CheckPages(_Bytes);

    int channels = 0;
    int sampleRate = 0;
    short* output = nullptr;
    const int frames =
        stb_vorbis_decode_memory(_Bytes.data(), int(_Bytes.size()), &channels, &sampleRate, &output);
    const std::unique_ptr<short, decltype(&std::free)> owned(output, &std::free);
    if (frames < 0 || !output)
        throw AudioDecodeError("not a readable Ogg Vorbis stream");
    if (channels != 1 && channels != 2)
        throw AudioDecodeError("the sound has " + std::to_string(channels) + " channels, not 1 or 2");
    if (frames == 0 || sampleRate <= 0)
        throw AudioDecodeError("the file holds no samples");
    return PcmSound{channels, sampleRate,
                    std::vector<std::int16_t>(output, output + std::size_t(frames) * std::size_t(channels))};
}

} // namespace Engine
