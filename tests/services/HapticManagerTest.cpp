/*
 * Checks how HapticManager turns requests into vibrations, by stepping frames of 0.02 s and
 * reading the record of what was played. A request is held until a later frame may play it, so the
 * tests step after asking. SetUp clears the record and launches a scene with the manager.
 */
#include "frame/FrameFixture.h"

#include "platform/device/Haptics.h"
#include "services/HapticManager.h"

using namespace Engine;
using Impact = Haptics::Impact;

class HapticTest : public FrameTest
{
protected:
    HapticManager* m_Haptic = nullptr;
    void SetUp() override
    {
        FrameTest::SetUp();
        Haptics::ResetRecords();
        Launch(2, 0, [&] { m_Haptic = m_Scene->CreateObject("Haptic")->AddComponent<HapticManager>(); });
        m_Haptic->m_MinLightFrequency = 0.1f;
        m_Haptic->m_MinHardFrequency = 0.5f;
        Step(1, 0.02f);
    }
};

TEST_F(HapticTest, BurstOfRequestsGivesOneVibrationPerInterval)
{
    for (int frame = 0; frame < 10; ++frame) // 0.2 s of requests every frame
    {
        m_Haptic->PlayLightHaptic();
        Step(1, 0.02f);
    }
    // First at once, then one each time more than 0.1 s has passed.
    EXPECT_EQ(Haptics::Played().size(), 2u);
    Step(10, 0.02f); // the last pending request fires when allowed, then nothing
    EXPECT_EQ(Haptics::Played().size(), 3u);
}

TEST_F(HapticTest, OneVibrationPerFrameHeaviestFirst)
{
    m_Haptic->PlayLightHaptic();
    m_Haptic->PlayHardHaptic();
    // The light request came first, yet it waits for the second step: a frame plays one vibration,
    // and the hard one goes ahead.
    Step(1, 0.02f);
    Step(1, 0.02f);
    EXPECT_EQ(Haptics::Played(), (std::vector<Impact>{Impact::Heavy, Impact::Light}));
}

TEST_F(HapticTest, RequestsWhileVibrationIsOffAreDropped)
{
    Save().SetVibrationEnabled(false);
    m_Haptic->CanPlayHaptic(false);
    m_Haptic->PlayLightHaptic();
    Step(1, 0.02f);
    m_Haptic->CanPlayHaptic(true); // takes effect for the next request
    Step(1, 0.02f);
    EXPECT_TRUE(Haptics::Played().empty());
    m_Haptic->PlayLightHaptic();
    Step(1, 0.02f);
    EXPECT_EQ(Haptics::Played().size(), 1u);
}

TEST_F(HapticTest, StartReadsTheSavedSetting)
{
    Save().SetVibrationEnabled(false);
    m_Scene->SendApplicationPause(true);
    Launch(2, 0, [&] { m_Haptic = m_Scene->CreateObject("Haptic")->AddComponent<HapticManager>(); });
    Step();
    // This test never calls CanPlayHaptic, so the new manager can only have the value from the
    // saved setting.
    EXPECT_FALSE(m_Haptic->m_CanPlayHaptic);
}
