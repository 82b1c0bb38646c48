/*
 * Opens audio devices on a temporary clip folder and checks what they report: which clips load,
 * what is playing, at what volume, and how many warnings were logged. The fixture prepares the
 * folder and the log capture, then a test opens a device, finds a clip by name and hands it to the
 * looping source or to the one-shot sources. A clip that cannot be loaded comes back as a null
 * clip, which the sources must accept. The last test has no fixture and runs its device in a child
 * process, because the driver choice must be made before OpenAL starts.
 */
#include "platform/audio/AudioDevice.h"

#include "TempDir.h"
#include "platform/audio/WavBytes.h"
#include "platform/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace Engine
{
namespace
{
using namespace Testing;

// A clip folder with one good sound, "Beep" (half a second, so it is still playing when asked).
class AudioDeviceTest : public ::testing::Test
{
protected:
    // The variable has to be set before the first device opens, as OpenAL Soft reads it when it
    // picks its drivers. The null driver still runs a mixer, so sources report playing although
    // nothing is heard.
    AudioDeviceTest()
    {
        ::setenv("ALSOFT_DRIVERS", "null", 1); // no sound card on the test machines
        WavSpec beep;
        // 11025 samples at the default 22050 per second, in one channel, last 0.5 seconds.
        beep.samples.resize(11025);
        // A step of 0.1 radians per sample gives about 351 Hz at 22050 samples per second, and the
        // peak of 8000 stays well inside 16 bits.
        for (std::size_t i = 0; i < beep.samples.size(); ++i)
            beep.samples[i] = std::int16_t(8000.0 * std::sin(double(i) * 0.1));
        m_Folder.Write("Beep.wav", AsText(MakeWav(beep)));
    }

    TempDir m_Folder;
    // Captures from before the constructor body until the test ends, so the counts are totals for
    // the whole test, over each device it opens.
    Log::Capture m_Log;
};

TEST_F(AudioDeviceTest, OpensAndPlaysALoopAndOneShots)
{
    // The third argument is the number of one-shot voices that the playing count is checked
    // against below.
    AudioDevice audio(m_Folder.Path(), AudioOutput::Default, 3);
    ASSERT_TRUE(audio.IsOpen());

    const AudioClip beep = audio.Clips().Find("Beep");
    ASSERT_TRUE(beep);
    EXPECT_EQ(audio.Clips().Find("Beep"), beep) << "a clip is loaded once";
    EXPECT_EQ(audio.Clips().Info(beep).frames, 11025);
    EXPECT_FLOAT_EQ(audio.Clips().Info(beep).Seconds(), 0.5f);

    LoopSource& loop = audio.Loop();
    loop.Play(beep, 0.5f);
    EXPECT_TRUE(loop.IsPlaying());
    EXPECT_EQ(loop.Clip(), beep);
    loop.SetVolume(0.25f);
    EXPECT_FLOAT_EQ(loop.Volume(), 0.25f);
    EXPECT_TRUE(loop.IsPlaying()) << "a volume change does not stop the loop";
    loop.Stop();
    EXPECT_FALSE(loop.IsPlaying());

    OneShotSources& oneShots = audio.OneShots();
    // The loop takes far less than the clip's half second, so no voice has finished by itself when
    // the counts are read. All five starts are counted, while only three can sound at once.
    for (int i = 0; i < 5; ++i)
        oneShots.Play(beep, 1.0f);
    EXPECT_EQ(oneShots.StartedCount(), 5);
    EXPECT_EQ(oneShots.PlayingCount(), 3) << "five one-shots share three voices";

    audio.SetMasterVolume(0.5f);
    // Muting must leave the stored master volume alone, so that 0.5 is still there to return to.
    audio.SetMuted(true);
    EXPECT_TRUE(audio.IsMuted());
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.5f);
    EXPECT_EQ(m_Log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(m_Log.Count(LogLevel::Error), 0);
}

TEST_F(AudioDeviceTest, APrefetchedClipIsTheClipFoundWithoutIt)
{
    {
        // The block closes this device before the next one is opened on the same folder.
        AudioDevice audio(m_Folder.Path());
        audio.Clips().Prefetch("Beep");
        audio.Clips().Prefetch("Beep"); // asked twice, decoded once
        const AudioClip beep = audio.Clips().Find("Beep");
        ASSERT_TRUE(beep);
        audio.Clips().Prefetch("Beep"); // already found: nothing to do
        EXPECT_EQ(audio.Clips().Find("Beep"), beep);
        EXPECT_EQ(audio.Clips().Info(beep).frames, 11025);
        // OpenAL reserves buffer name 0 for "no buffer", so a nonzero name shows that the samples
        // were really uploaded.
        EXPECT_NE(audio.Clips().BufferOf(beep), 0u);
    }
    AudioDevice unused(m_Folder.Path());
    unused.Clips().Prefetch("Beep"); // dropped unfound: the decoding is waited for, not leaked
    EXPECT_EQ(m_Log.Count(LogLevel::Warning), 0);
}

TEST_F(AudioDeviceTest, BadOrMissingFilesWarnOnceAndPlayNothing)
{
    const std::vector<std::uint8_t> good = MakeWav();
    // The default file has 56 bytes. Cutting four leaves the headers as they were, so the data
    // chunk still announces 12 bytes while only 8 follow.
    m_Folder.Write("Truncated.wav", AsText(std::vector<std::uint8_t>(good.begin(), good.end() - 4)));
    m_Folder.Write("NotWav.wav", "RIFX this is no sound");
    m_Folder.Write("NotOgg.ogg", "OggS but nothing after");
    m_Folder.Write("Empty.ogg", "");

    // The same whether the clip was decoded ahead (on another thread) or when found.
    for (bool prefetch : {false, true})
    {
        // Each pass needs a fresh device: a name that has failed once stays quiet on later
        // lookups, so the second pass would log nothing on the first one's device.
        AudioDevice audio(m_Folder.Path());
        for (const char* name : {"Truncated", "NotWav", "NotOgg", "Empty", "Missing", "../Beep", ""})
        {
            SCOPED_TRACE(std::string(name) + (prefetch ? " prefetched" : ""));
            // Taken before the prefetch, so a warning counts whether it comes from there or from
            // the first lookup. The three calls together may add just one.
            const int before = m_Log.Count(LogLevel::Warning);
            if (prefetch)
                audio.Clips().Prefetch(name);
            EXPECT_FALSE(audio.Clips().Find(name));
            EXPECT_FALSE(audio.Clips().Find(name));
            EXPECT_EQ(m_Log.Count(LogLevel::Warning), before + 1);
            EXPECT_THAT(m_Log.Lines().back().text, ::testing::HasSubstr(name));
        }
        EXPECT_TRUE(m_Log.Contains(LogLevel::Warning, (m_Folder.Path() / "Truncated.wav").string()));
        // With neither kind of file present, the warning gives the path with the .ogg ending.
        EXPECT_TRUE(m_Log.Contains(LogLevel::Warning, (m_Folder.Path() / "Missing.ogg").string()));
    }

    AudioDevice audio(m_Folder.Path());

    // The null clip plays nothing, and stops a running loop.
    audio.Loop().Play(audio.Clips().Find("Beep"), 1.0f);
    // Beep is still looping at this point, so the check below shows that the null clip ended it
    // and not merely that nothing had started.
    audio.Loop().Play(audio.Clips().Find("Missing"), 1.0f);
    EXPECT_FALSE(audio.Loop().IsPlaying());
    audio.OneShots().Play(audio.Clips().Find("Missing"), 1.0f);
    // A null clip is not even counted as started.
    EXPECT_EQ(audio.OneShots().StartedCount(), 0);
    EXPECT_EQ(audio.OneShots().PlayingCount(), 0);
}

TEST_F(AudioDeviceTest, VolumesAreKeptInRange)
{
    AudioDevice audio(m_Folder.Path());
    const AudioClip beep = audio.Clips().Find("Beep");
    // Finite values outside 0 to 1 are clamped without a word: 2 becomes 1 and -1 becomes 0. The
    // warning count of 0 below covers both.
    audio.Loop().Play(beep, 2.0f);
    EXPECT_FLOAT_EQ(audio.Loop().Volume(), 1.0f);
    audio.Loop().SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio.Loop().Volume(), 0.0f);
    EXPECT_EQ(m_Log.Count(LogLevel::Warning), 0);

    audio.Loop().SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(audio.Loop().Volume(), 0.0f);
    // Infinity is not clamped to 1 like a large finite number. Like NaN it gives 0 and one
    // warning, which makes two by the end.
    audio.SetMasterVolume(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.0f);
    EXPECT_EQ(m_Log.Count(LogLevel::Warning), 2);
    // A volume of 0 is silence, not a stop, so the loop is still running.
    EXPECT_TRUE(audio.Loop().IsPlaying());
}

TEST_F(AudioDeviceTest, WithoutOutputEverythingWorksSilently)
{
    // With no output the sources still keep their state, so callers need no separate path for a
    // silent game.
    AudioDevice audio(m_Folder.Path(), AudioOutput::None);
    EXPECT_FALSE(audio.IsOpen());
    const AudioClip beep = audio.Clips().Find("Beep");
    ASSERT_TRUE(beep) << "clips are still checked";
    EXPECT_EQ(audio.Clips().Info(beep).frames, 11025);

    audio.Loop().Play(beep, 0.5f);
    EXPECT_TRUE(audio.Loop().IsPlaying());
    EXPECT_EQ(audio.Loop().Clip(), beep);
    audio.Loop().Stop();
    EXPECT_FALSE(audio.Loop().IsPlaying());
    audio.OneShots().Play(beep, 1.0f);
    EXPECT_EQ(audio.OneShots().StartedCount(), 1);
    audio.SetMuted(true);
    EXPECT_EQ(m_Log.Count(LogLevel::Warning), 0) << "silence was asked for";
}

// OpenAL picks its drivers once per process, so a machine without any is tried in a fresh one.
TEST(AudioDeviceDeathTest, NoDeviceGivesOneWarningAndSilence)
{
    // This style starts the test program anew for the child, where the default style would fork
    // with OpenAL possibly already set up by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Checks made in the child do not reach the parent, so the result travels as the exit code.
    // Exactly two warnings are expected: one for the absent device and one for the missing clip.
    // Playing a null clip adds none.
    EXPECT_EXIT(
        {
            ::setenv("ALSOFT_DRIVERS", "none-such", 1);
            Log::Capture log;
            AudioDevice audio(".");
            audio.Loop().Play(audio.Clips().Find("Missing"), 1.0f);
            audio.OneShots().Play(AudioClip(), 1.0f);
            const bool silent = !audio.IsOpen() && log.Count(LogLevel::Warning) == 2 &&
                                log.Contains(LogLevel::Warning, "No sound device");
            std::exit(silent ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace Engine
