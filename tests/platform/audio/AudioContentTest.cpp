// The game's own sounds, as scripts/make-music.sh made them.
#include "platform/audio/AudioDecode.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace Engine
{
namespace
{
// Taken from the source tree, so the test reads the game's own files whatever folder it is started
// from.
const std::filesystem::path c_AudioFolder = std::filesystem::path(AIRLANDS_SOURCE_DIR) / "content" / "audio";

TEST(AudioContentTest, EveryClipLoads)
{
    // Capturing starts before the device is built, so a warning given while it takes in the folder
    // is counted too.
    Log::Capture log;
    // Without an output the clips can be checked on a machine that has no sound hardware.
    AudioDevice audio(c_AudioFolder, AudioOutput::None);
    for (const char* name : {"MainLoop_1", "MainLoop_2", "Pop", "Collect", "Coin", "Hit", "Upgrade", "Click"})
    {
        const AudioClip clip = audio.Clips().Find(name);
        EXPECT_TRUE(clip) << name;
        const float seconds = audio.Clips().Info(clip).Seconds();
        // Music must last 16 to 30 seconds and effects less than one, so swapped or cut files fail
        // even if they decode.
        if (std::string_view(name).starts_with("MainLoop"))
            EXPECT_TRUE(seconds >= 16.0f && seconds <= 30.0f) << name << ": " << seconds << " s";
        else
            EXPECT_TRUE(seconds > 0.0f && seconds < 1.0f) << name << ": " << seconds << " s";
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// A click is a step: at the seam the wave must bend no more sharply than anywhere inside the loop.
TEST(AudioContentTest, MusicLoopsHaveNoSeam)
{
    for (const char* name : {"MainLoop_1", "MainLoop_2"})
    {
        SCOPED_TRACE(name);
        std::ifstream in(c_AudioFolder / (std::string(name) + ".ogg"), std::ios::binary);
        // The extra parentheses round the first iterator keep this from being read as a function
        // declaration.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        const PcmSound sound = DecodeOgg(bytes);
        const int frames = sound.Frames();
        // Stops here on a near-empty sound, as the modulo below needs a frame count above zero.
        ASSERT_GT(frames, 1000);

        for (int channel = 0; channel < sound.channels; ++channel)
        {
            // Samples are interleaved by channel. Frame -1 wraps to the last frame and the frame
            // after the last wraps to 0, as they do when the loop plays.
            auto at = [&](int _Frame) {
                return int(
                    sound.samples[std::size_t(((_Frame + frames) % frames) * sound.channels + channel)]);
            };
            // The second difference is 0 on a straight slope and large at a step: 0, 0, 1000 gives
            // 1000.
            auto bend = [&](int _Frame)
            { return std::abs(at(_Frame - 1) - 2 * at(_Frame) + at(_Frame + 1)); };
            int inside = 0;
            for (int frame = 1; frame + 1 < frames; ++frame)
                inside = std::max(inside, bend(frame));
            // These are the two frames whose neighbours lie across the seam. The limit comes from
            // the music itself, so no fixed threshold is needed.
            EXPECT_LE(std::max(bend(0), bend(frames - 1)), inside) << "channel " << channel;
        }
    }
}

} // namespace
} // namespace Engine
