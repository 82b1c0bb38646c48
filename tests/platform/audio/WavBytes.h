// Builds WAV files byte by byte, so tests can make good ones and break them on purpose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Testing
{

// Describes a WAV file for MakeWav. The fields are not checked against each other, so a test can
// ask for a header that does not fit its samples.
struct WavSpec
{
    int channels = 1;
    int sampleRate = 22050;
    int bits = 16;
    // Format tag 1 is plain PCM.
    int formatTag = 1;
    // Includes both ends of the 16-bit range, where a wrong conversion shows first.
    std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32768, 0};
};

// Low byte first, as WAV needs: 0x1234 becomes 34 12. Bits above the sixteenth are dropped.
inline void PutU16(std::vector<std::uint8_t>& _Out, unsigned _Value)
{
    _Out.push_back(std::uint8_t(_Value & 0xFF));
    _Out.push_back(std::uint8_t(_Value >> 8 & 0xFF));
}

// The low half goes first, so 22050 (0x5622) becomes 22 56 00 00.
inline void PutU32(std::vector<std::uint8_t>& _Out, std::uint32_t _Value)
{
    PutU16(_Out, _Value & 0xFFFF);
    PutU16(_Out, _Value >> 16);
}

// The tag must have at least four characters, which is why "fmt " carries a trailing space.
inline void PutTag(std::vector<std::uint8_t>& _Out, const char* _Tag)
{
    for (int i = 0; i < 4; ++i) // byte by byte: a range insert trips a false overflow warning at -O2
        _Out.push_back(std::uint8_t(_Tag[i]));
}

// The size field counts the body without its padding. A body of 3 bytes is stored with size 3, yet
// takes 12 bytes: tag, size, body and one zero to keep the next chunk on an even offset.
inline std::vector<std::uint8_t> Chunk(const char* _Tag, const std::vector<std::uint8_t>& _Body)
{
    std::vector<std::uint8_t> out;
    PutTag(out, _Tag);
    PutU32(out, std::uint32_t(_Body.size()));
    out.insert(out.end(), _Body.begin(), _Body.end());
    if (_Body.size() % 2)
        out.push_back(0);
    return out;
}

inline std::vector<std::uint8_t> FmtBody(const WavSpec& _Spec)
{
    std::vector<std::uint8_t> fmt;
    // Bytes per frame over all channels: one channel of 16 bits gives 2, and so 44100 bytes per
    // second at the default rate.
    const unsigned blockAlign = unsigned(_Spec.channels * _Spec.bits / 8);
    PutU16(fmt, unsigned(_Spec.formatTag));
    PutU16(fmt, unsigned(_Spec.channels));
    PutU32(fmt, std::uint32_t(_Spec.sampleRate));
    PutU32(fmt, std::uint32_t(_Spec.sampleRate) * blockAlign);
    PutU16(fmt, blockAlign);
    PutU16(fmt, unsigned(_Spec.bits));
    return fmt;
}

// Writes two bytes per sample whatever the spec's bits field says, so changing that field alone
// alters the header and not the data.
inline std::vector<std::uint8_t> DataBody(const WavSpec& _Spec)
{
    std::vector<std::uint8_t> data;
    for (const std::int16_t sample : _Spec.samples)
        PutU16(data, std::uint16_t(sample));
    return data;
}

// "RIFF" <size> "WAVE" followed by the given chunks.
inline std::vector<std::uint8_t> Riff(const std::vector<std::vector<std::uint8_t>>& _Chunks)
{
    // Built first because the RIFF size covers "WAVE" and the chunks but not its own eight bytes:
    // 4 + 24 + 20 = 48 for the default spec.
    std::vector<std::uint8_t> body;
    PutTag(body, "WAVE");
    for (const auto& chunk : _Chunks)
        body.insert(body.end(), chunk.begin(), chunk.end());
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    PutU32(out, std::uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline std::vector<std::uint8_t> MakeWav(const WavSpec& _Spec = {})
{
    return Riff({Chunk("fmt ", FmtBody(_Spec)), Chunk("data", DataBody(_Spec))});
}

// Copies by range, so zero bytes inside the file are kept.
inline std::string AsText(const std::vector<std::uint8_t>& _Bytes)
{
    return std::string(_Bytes.begin(), _Bytes.end());
}

} // namespace Engine::Testing
