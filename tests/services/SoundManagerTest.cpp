/*
 * Checks how a SoundManager drives the audio device: the loop it starts, the sound setting and
 * unknown keys. The fixture registers a device without output, and each test launches a scene
 * whose manager gets its sound list before the first step. Results are read back from the device's
 * loop channel and from its count of started one-shots.
 */
#include "frame/FrameFixture.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioService.h"
#include "services/SoundManager.h"

using namespace Engine;

class SoundTest : public FrameTest
{
protected:
    std::unique_ptr<AudioDevice> m_Audio;
    SoundManager* m_Sound = nullptr;
    void SetUp() override
    {
        FrameTest::SetUp();
        m_Audio = std::make_unique<AudioDevice>(std::filesystem::path(AIRLANDS_SOURCE_DIR) / "content/audio",
                                                AudioOutput::None);
        // Only a raw pointer is registered and m_Audio keeps ownership, so TearDown must
        // unregister it before the fixture's members are destroyed.
        SetAudioDevice(m_Audio.get());
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        SetAudioDevice(nullptr);
    }
    void LaunchWithSound()
    {
        Launch(2, 0,
               [&]
               {
                   m_Sound = m_Scene->CreateObject("Sound")->AddComponent<SoundManager>();
                   m_Sound->m_Sounds = {{"MainLoop_1", 0.6f, "MainLoop_1"},
                                        {"MainLoop_2", 0.6f, "MainLoop_2"},
                                        {"Pop", 1.f, "Pop"}};
               });
        Step();
    }
};

TEST_F(SoundTest, MainMenuPlaysTheLevelsLoop)
{
    LaunchWithSound();
    EXPECT_EQ(m_Sound->GetCurrentLoop(), "MainLoop_1");
    EXPECT_TRUE(m_Audio->Loop().Clip());
    EXPECT_FLOAT_EQ(m_Audio->Loop().Volume(), 0.6f);
}

TEST_F(SoundTest, TurningSoundOffMutesAtOnceAndOnRestoresWithoutRestarting)
{
    LaunchWithSound();
    // Kept so that volume 0 with the same clip proves a mute rather than a stop.
    AudioClip playing = m_Audio->Loop().Clip();
    Save().SetSoundEnabled(false);
    EXPECT_EQ(m_Audio->Loop().Volume(), 0.f);
    EXPECT_EQ(m_Audio->Loop().Clip(), playing);
    int started = m_Audio->OneShots().StartedCount();
    m_Sound->PlayOneShot("Pop"); // blocked while sound is off
    EXPECT_EQ(m_Audio->OneShots().StartedCount(), started);
    Save().SetSoundEnabled(true);
    EXPECT_FLOAT_EQ(m_Audio->Loop().Volume(), 0.6f);
    m_Sound->PlayOneShot("Pop");
    EXPECT_EQ(m_Audio->OneShots().StartedCount(), started + 1);
}

TEST_F(SoundTest, UnknownKeysAreIgnoredAndTheSettingIsReadOnCreation)
{
    LaunchWithSound();
    m_Sound->PlayLoop("Nothing");
    EXPECT_EQ(m_Sound->GetCurrentLoop(), "MainLoop_1");
    Save().SetSoundEnabled(false);
    m_Scene->SendApplicationPause(true);
    // This builds a second manager and m_Sound now points to it. The setting was already off, so
    // silence here cannot come from a change made after creation.
    LaunchWithSound();
    EXPECT_EQ(m_Audio->Loop().Volume(), 0.f);
}
