/*
 * Feeds the WAV and Ogg decoders good, unusual and damaged bytes, and expects exact samples or an
 * AudioDecodeError whose text names the reason. WAV input is built in memory from a WavSpec, piece
 * by piece where the chunk layout matters. Ogg input starts from one of the game's own music
 * files, which is then damaged in chosen places. The tables of bad input pair each byte string
 * with part of the message it must cause, so a file refused for the wrong reason fails too.
 */
#include "platform/audio/AudioDecode.h"

#include "platform/audio/WavBytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Engine
{
namespace
{
using namespace Testing;
using ::testing::HasSubstr;

TEST(WavDecoderTest, ReadsMonoAndStereoSamplesExactly)
{
    const PcmSound mono = DecodeWav(MakeWav());
    EXPECT_EQ(mono.channels, 1);
    EXPECT_EQ(mono.sampleRate, 22050);
    EXPECT_EQ(mono.samples, WavSpec().samples);

    WavSpec stereo;
    stereo.channels = 2;
    stereo.sampleRate = 44100;
    const PcmSound sound = DecodeWav(MakeWav(stereo));
    EXPECT_EQ(sound.channels, 2);
    // The same six default samples now make three frames of two, since a frame holds one sample
    // per channel.
    EXPECT_EQ(sound.Frames(), 3);
    EXPECT_EQ(sound.samples, stereo.samples);
}

TEST(WavDecoderTest, SkipsOtherChunksAndTakesTheExtensibleForm)
{
    // RIFF chunks may come in any number around those needed, and an odd-sized one is followed by
    // a pad byte its size does not count. A reader that forgot the pad would look for "fmt " one
    // byte early.
    const WavSpec format;
    // An odd-sized chunk before fmt (with its pad byte) and one between fmt and data.
    const auto wav = Riff({Chunk("LIST", {'I', 'N', 'F'}), Chunk("fmt ", FmtBody(format)),
                           Chunk("fact", {1, 0, 0, 0}), Chunk("data", DataBody(format))});
    EXPECT_EQ(DecodeWav(wav).samples, format.samples);

    // In the extensible form the tag 0xFFFE only says that the real format follows in the
    // sub-format GUID. The 16 basic bytes grow to 40, and the last 14 are filler here, so the
    // decoder must go by the GUID's first two bytes.
    std::vector<std::uint8_t> extensible = FmtBody(WavSpec{.formatTag = 0xFFFE});
    PutU16(extensible, 22);      // size of the extension
    PutU16(extensible, 16);      // valid bits
    PutU32(extensible, 0x4);     // channel mask
    PutU16(extensible, 1);       // sub-format: PCM...
    extensible.resize(40, 0x11); // ...and the rest of its GUID
    EXPECT_EQ(DecodeWav(Riff({Chunk("fmt ", extensible), Chunk("data", DataBody(format))})).samples,
              format.samples);
}

// The message is only a part of the expected text, so wording around it may change.
struct BadWav
{
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;
};

std::vector<BadWav> BadWavs()
{
    const std::vector<std::uint8_t> good = MakeWav();
    std::vector<std::uint8_t> wrongMagic = good;
    // Byte 8 begins the word WAVE, after "RIFF" and the four-byte size.
    wrongMagic[8] = 'X';
    // Three bytes cannot be split into two-byte mono frames.
    std::vector<std::uint8_t> oddData = Riff({Chunk("fmt ", FmtBody({})), Chunk("data", {1, 2, 3})});
    std::vector<std::uint8_t> hugeChunk = good;
    // With a 12-byte RIFF header and a 24-byte fmt chunk, "data" begins at 36 and its size at 40.
    // At 0xFFFFFFFF, adding the size to an offset in 32 bits would wrap round and seem to fit.
    hugeChunk[40] = hugeChunk[41] = hugeChunk[42] = hugeChunk[43] = 0xFF; // the data size
    // The cuts are chosen by position: 12 bytes end just after WAVE, so no chunk follows, while 30
    // bytes end inside the fmt body, which runs from 20 to 36.
    return {
        {"Empty", {}, "not a RIFF WAVE"},
        {"HeaderOnly", std::vector<std::uint8_t>(good.begin(), good.begin() + 12), "no fmt chunk"},
        {"WrongMagic", wrongMagic, "not a RIFF WAVE"},
        {"TruncatedData", std::vector<std::uint8_t>(good.begin(), good.end() - 3), "truncated"},
        {"TruncatedInFmt", std::vector<std::uint8_t>(good.begin(), good.begin() + 30), "truncated"},
        {"ChunkSizeOverflow", hugeChunk, "truncated"},
        {"NoData", Riff({Chunk("fmt ", FmtBody({}))}), "no data chunk"},
        {"NoFmt", Riff({Chunk("data", DataBody({}))}), "no fmt chunk"},
        {"ShortFmt", Riff({Chunk("fmt ", {1, 0, 1, 0}), Chunk("data", DataBody({}))}), "too short"},
        {"Float", MakeWav({.formatTag = 3}), "not PCM"},
        {"EightBit", MakeWav({.bits = 8}), "8 bits"},
        {"ThreeChannels", MakeWav({.channels = 3}), "3 channels"},
        {"NoChannels", MakeWav({.channels = 0}), "0 channels"},
        {"ZeroRate", MakeWav({.sampleRate = 0}), "sample rate"},
        {"EmptyData", MakeWav({.samples = {}}), "data chunk holds 0 bytes"},
        {"PartialFrame", oddData, "not a whole number"},
    };
}

TEST(WavDecoderTest, RefusesBadFilesSayingWhy)
{
    for (const BadWav& bad : BadWavs())
    {
        SCOPED_TRACE(bad.name);
        try
        {
            DecodeWav(bad.bytes);
            // Reached only if nothing was thrown; another kind of exception is not caught below
            // and fails the test as well.
            ADD_FAILURE() << "decoded";
        }
        catch (const AudioDecodeError& _Error)
        {
            EXPECT_THAT(_Error.what(), HasSubstr(bad.message));
        }
    }
}

// A file that cannot be opened gives an empty vector, not an error, so the caller has to check the
// size.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& _File)
{
    std::ifstream in(_File, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// stb_vorbis trusts what it reads (some damaged headers make it free wild pointers), so damage must be
// caught before it: by the page checksums.
TEST(OggDecoderTest, RefusesDamagedAndTruncatedFiles)
{
    const std::vector<std::uint8_t> good =
        ReadFile(std::filesystem::path(AIRLANDS_SOURCE_DIR) / "content" / "audio" / "MainLoop_1.ogg");
    // Catches a missing file, and makes sure the offsets changed below lie inside the data.
    ASSERT_GT(good.size(), 10000u);
    EXPECT_GT(DecodeOgg(good).Frames(), 0);

    struct Damage
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    std::vector<Damage> damages = {
        {"CommentHeader", good, "checksum"},
        {"Audio", good, "checksum"},
        {"Truncated", {good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)}, "truncated"},
        {"TrailingGarbage", good, "not an Ogg page"}};
    // The indexes follow the order of the table above; entry 2 is already cut short there. XOR
    // with a single bit is sure to change the byte, whatever its value.
    damages[0].bytes[100] ^= 0x40;
    damages[1].bytes[good.size() / 2] ^= 0x01;
    // The pages before it are intact, so the decoder must check what follows the last page too.
    damages[3].bytes.insert(damages[3].bytes.end(), {'j', 'u', 'n', 'k'});
    for (const Damage& damage : damages)
    {
        SCOPED_TRACE(damage.name);
        try
        {
            DecodeOgg(damage.bytes);
            ADD_FAILURE() << "decoded";
        }
        catch (const AudioDecodeError& _Error)
        {
            EXPECT_THAT(_Error.what(), HasSubstr(damage.message));
        }
    }
}

TEST(OggDecoderTest, RefusesWhatIsNotVorbis)
{
    const std::vector<std::uint8_t> noise(4096, 0x5A);
    EXPECT_THROW(DecodeOgg(noise), AudioDecodeError);
    EXPECT_THROW(DecodeOgg(MakeWav()), AudioDecodeError);
    EXPECT_THROW(DecodeOgg({}), AudioDecodeError);
    // The start of a genuine page header, cut off after 6 of its 27 fixed bytes, so the reader
    // must check the length before it reads the remaining fields.
    const std::vector<std::uint8_t> onlyMagic = {'O', 'g', 'g', 'S', 0, 2};
    EXPECT_THROW(DecodeOgg(onlyMagic), AudioDecodeError);
}

} // namespace
} // namespace Engine
