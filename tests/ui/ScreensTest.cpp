// The simple screens as the game ships them (content/templates/UI): the main menu's texts and play
// button, the settings toggles kept in the save, the continue button's reload, the survey, the
// debug panel's gesture and profiler, the rate card and the advert cards.
#include "ui/ScreensFixture.h"

#include "platform/core/Log.h"
#include "platform/device/AdSdk.h"
#include "platform/device/Browser.h"
#include "platform/device/Profiler.h"
#include "platform/device/RatePopup.h"
#include "ui/DebugView.h"
#include "ui/MainMenuView.h"
#include "ui/RatePopupView.h"
#include "ui/ResultViews.h"
#include "ui/SettingsView.h"
#include "ui/SurveyPopup.h"

using namespace Engine;

namespace
{
// The text component must sit on the object itself; children are not searched. Callers pass an
// object that the screen is known to contain.
std::string TextOf(const GameObject* _Object)
{
    return _Object->GetComponent<UI::Text>()->GetText();
}
std::string SpriteOf(const GameObject* _Object)
{
    return _Object->GetComponent<UI::Image>()->GetSprite();
}
} // namespace

TEST_F(ScreensTest, MainMenuSaveGoalCountsAstronauts)
{
    Launch([&] { AddScreen("MainMenu"); });
    MainMenuView& menu = *MainMenuView::Instance();
    EXPECT_FALSE(Find("SaveGoal")->IsActiveSelf()) << "hidden until the level has workers";
    struct Case
    {
        int count;
        const char* text;
    };
    // The plural begins at 2, so 0 takes the singular like 1. The counts go up and down so that a
    // text left over from an earlier call would show.
    for (Case c : {Case{1, "Save 1 Astronaut"},
                   {3, "Save 3 Astronauts"},
                   {2, "Save 2 Astronauts"},
                   {0, "Save 0 Astronaut"}})
    {
        menu.EnableSaveGoal(true, c.count);
        EXPECT_EQ(TextOf(Find("SaveGoal/Label")), c.text);
        EXPECT_TRUE(Find("SaveGoal")->IsActiveSelf());
    }
    menu.EnableSaveGoal(false, 0);
    EXPECT_FALSE(Find("SaveGoal")->IsActiveSelf());
    menu.EnableEscapeGoal(true);
    EXPECT_TRUE(Find("EscapeGoal")->IsActiveSelf());

    menu.Show(12);
    EXPECT_EQ(TextOf(Find("LevelText")), "LEVEL 12");
    menu.SetPlanetName("Tau Ceti e");
    EXPECT_EQ(TextOf(Find("PlanetName")), "Tau Ceti e");
    // The authored sprite name is read before the unknown one is set, since the test asks for no
    // change and not for a particular picture.
    const std::string authored = SpriteOf(Find("Planet"));
    Log::Capture log;
    menu.SetPlanetIcon("NoSuchPlanet");
    EXPECT_EQ(SpriteOf(Find("Planet")), authored) << "an unknown picture keeps the authored one";
    menu.SetPlanetIcon("Star");
    EXPECT_EQ(SpriteOf(Find("Planet")), "Star");
}

TEST_F(ScreensTest, PlayTakesTouchesOnlyOnceTheMenuHasFadedIn)
{
    Launch([&] { AddScreen("MainMenu"); });
    MainMenuView::Instance()->Show(1);
    // A tap takes two frames, far less than the fade-in, so the phase must not move. The same tap
    // after 20 more frames, a third of a second, starts the transition.
    Tap("PlayButton"); // during the fade-in
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase, GamePhase::MAIN_MENU);
    Step(20);
    Tap("PlayButton");
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase, GamePhase::START_TRANSITION);
}

TEST_F(ScreensTest, SettingsTogglesPersistAndSwitchTheHaptics)
{
    Launch([&] { AddScreen("Settings"); });
    SettingsView::Instance()->Show();
    Step(20);
    EXPECT_FALSE(Find("Menu")->IsActiveSelf());
    EXPECT_EQ(SpriteOf(Find("SoundButton")), "Sound");
    EXPECT_EQ(SpriteOf(Find("VibrationButton")), "Vibration");

    Tap("SettingsButton");
    EXPECT_TRUE(Find("Menu")->IsActiveSelf());
    // One tap on each button must reach three places: the saved setting, the button's picture and,
    // for vibration, the haptic manager.
    Tap("SoundButton");
    Tap("VibrationButton");
    EXPECT_FALSE(SaveManager::Instance()->IsSoundEnabled());
    EXPECT_FALSE(SaveManager::Instance()->IsVibrationEnabled());
    EXPECT_FALSE(HapticManager::Instance()->m_CanPlayHaptic);
    EXPECT_EQ(SpriteOf(Find("SoundButton")), "SoundOff");
    EXPECT_EQ(SpriteOf(Find("VibrationButton")), "VibrationOff");
    Tap("SettingsButton");
    EXPECT_FALSE(Find("Menu")->IsActiveSelf());

    m_Scene->SendApplicationQuit(); // the save is written
    // A new scene gets a new SaveManager over the same data folder, so the switched-off state can
    // only come from what was written at quit.
    Launch([&] { AddScreen("Settings"); });
    Step();
    EXPECT_EQ(SpriteOf(Find("SoundButton")), "SoundOff");
    EXPECT_EQ(SpriteOf(Find("VibrationButton")), "VibrationOff");
    EXPECT_FALSE(SettingsView::Instance()->IsMenuOpened());
    // The handler is called directly because the menu is closed after a launch, so its button
    // cannot be tapped.
    SettingsView::Instance()->OnVibrationButton();
    EXPECT_TRUE(SaveManager::Instance()->IsVibrationEnabled());
    EXPECT_TRUE(HapticManager::Instance()->m_CanPlayHaptic);
    EXPECT_EQ(SpriteOf(Find("VibrationButton")), "Vibration");
}

TEST_F(ScreensTest, ContinueReloadsTheGameScene)
{
    for (const char* screen : {"Success", "Failure"})
    {
        Launch([&] { AddScreen(screen); });
        std::vector<std::string> loads;
        // The loader only records the requested name, so no real scene is loaded. It refers to
        // this pass's list by reference, so a load must be requested before the pass ends.
        m_Scene->SetSceneLoader([&](Scene&, const std::string& _Name) { loads.push_back(_Name); });
        if (std::string(screen) == "Success")
            SuccessView::Instance()->Show();
        else
            FailureView::Instance()->Show();
        Step(20);
        Tap(std::string(screen) == "Success" ? "ContinueButton" : "RetryButton");
        // Comparing the whole list also proves that one tap asks for a single load.
        EXPECT_EQ(loads, std::vector<std::string>{"Game"}) << screen;
    }
}

TEST_F(ScreensTest, SurveyOpensThisBuildsAddressAndCloses)
{
    Launch([&] { AddScreen("Survey"); });
    // The browser's requests are kept outside the scene, so those of earlier tests must be dropped
    // before they are counted.
    Browser::ResetRecords();
    SurveyPopup& survey = *SurveyPopup::Instance();
    survey.Show();
    Step(20);
    Log::Capture log;
    Tap("SurveyButton");
    EXPECT_FALSE(survey.IsVisible());
    // Either outcome is valid, depending on the build: with no address the tap logs a warning,
    // otherwise it opens exactly that address. The card closes in both cases.
    const std::string url = SurveyPopup::GetSurveyUrl();
    if (url.empty())
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "no survey address"));
    else
        EXPECT_EQ(Browser::Requests(), std::vector<std::string>{url});

    survey.Show();
    Step(20);
    Tap("SurveyCloseButton");
    EXPECT_FALSE(survey.IsVisible());
    // Closing must open nothing: the count stays at 1 from the first tap, or at 0 in a build
    // without an address.
    EXPECT_LE(Browser::Requests().size(), 1u);
}

TEST_F(ScreensTest, DebugPanelOpensWithF1OrAHeldCornerAndRecordsTheProfile)
{
    Launch([&] { AddScreen("Debug"); });
    DebugView& debug = *DebugView::Instance();
    // The key is fed by hand between BeginFrame and Frame. Step would call BeginFrame itself and
    // start a new input frame after the key press.
    Input::BeginFrame();
    Input::KeyChanged("F1", true);
    Frame();
    Input::KeyChanged("F1", false);
    EXPECT_TRUE(debug.IsVisible());
    Step(20);

    Tap("ProfilerStartButton");
    EXPECT_TRUE(Profiler::IsRecording());
    Step(10);
    Tap("ProfilerEndButton");
    EXPECT_FALSE(Profiler::IsRecording());
    const std::filesystem::path log = Profiler::TemporaryCacheFolder() / "mylog";
    ASSERT_TRUE(std::filesystem::exists(log));
    // Ten frames are stepped between the two taps, and the frames of the taps may count as well,
    // hence a lower bound. The mean is exact because every frame is given the same 1/60 s.
    EXPECT_GE(Profiler::GetSummary().m_Frames, 10u);
    EXPECT_NEAR(Profiler::GetSummary().m_MeanMs, 1000.0 / 60.0, 0.01);

    Tap("DebugCloseButton");
    EXPECT_FALSE(debug.IsVisible());
    Step(20);
    // A finger held in the top-left corner opens it once per press.
    Input::BeginFrame();
    // With y growing upwards on the 1080 by 1920 screen, this point is 40 units from the left edge
    // and 40 from the top.
    Input::PointerPressed({40.f, 1880.f});
    Frame();
    // The count starts at 2 because the press above was the first frame. Step feeds no release, so
    // the finger stays down throughout.
    for (int i = 2; i <= 150; ++i) // 1.5 s is 90 frames
    {
        Step();
        // Frames 88 to 92 are not checked, as summing 1/60 s may reach 1.5 s a frame early or
        // late. Going on to 150 shows that the panel stays open while the finger is still held.
        if (i < 88 || i > 92)
        {
            EXPECT_EQ(debug.IsVisible(), i > 92) << i;
        }
    }
}

TEST_F(ScreensTest, RateCardIsThePopupsPresenter)
{
    Ads::Reset();
    Launch([&] { AddScreen("RatePopup"); });
    EXPECT_TRUE(RatePopup::RequestShow());
    EXPECT_TRUE(RatePopupView::Instance()->IsVisible());
    EXPECT_FALSE(RatePopup::RequestShow()) << "already up";
    Step(20);
    Tap("LaterButton");
    EXPECT_FALSE(RatePopupView::Instance()->IsVisible());

    // The card itself is hidden by now, so only the advert can be the reason for this refusal.
    Ads::ShowInterstitial("30s_Intersitial");
    EXPECT_FALSE(RatePopup::RequestShow()) << "an advert covers the screen";
    Ads::Reset();

    // Destroying the scene destroys the card, and a later request must then return false instead
    // of reaching a card that no longer exists. TearDown resets the scene again, which does
    // nothing on an empty optional.
    m_Scene.reset();
    EXPECT_FALSE(RatePopup::RequestShow()) << "the card is gone with its scene";
}

TEST_F(ScreensTest, AdvertCardsMirrorTheSdk)
{
    Ads::Reset();
    // The first duration is the rewarded video's 5 s, the second the interstitial's 3 s, as the
    // countdown texts below show.
    Ads::SetDurations(5.f, 3.f);
    Launch([&] { AddScreen("AdCards"); });
    EXPECT_FALSE(Find("Banner")->IsActiveSelf());
    EXPECT_FALSE(Find("Card")->IsActiveSelf());

    Ads::ShowBanner();
    Ads::ShowInterstitial("30s_Intersitial");
    // The cards follow the SDK's state during a frame, so a Step is needed between each change in
    // Ads and the check of the objects.
    Step();
    EXPECT_TRUE(Find("Banner")->IsActiveSelf());
    EXPECT_TRUE(Find("Card")->IsActiveSelf());
    EXPECT_EQ(TextOf(Find("Card/Title")), "ADVERTISEMENT");
    EXPECT_EQ(TextOf(Find("Card/Countdown")), "You can close it in 3 s");
    EXPECT_FALSE(Find("AdCloseButton")->IsActiveSelf()) << "not before the countdown ends";
    // Tick moves the advert's time on by itself, here just past the 3 s after which closing is
    // allowed.
    Ads::Tick(3.1f);
    Step();
    EXPECT_TRUE(Find("AdCloseButton")->IsActiveSelf());
    Tap("AdCloseButton");
    EXPECT_FALSE(Ads::GetCard().visible);
    Step();
    EXPECT_FALSE(Find("Card")->IsActiveSelf());

    Ads::ShowRewardedVideo("RVCurrencyPack");
    Ads::Tick(1.5f);
    Step();
    EXPECT_EQ(TextOf(Find("Card/Title")), "REWARDED VIDEO");
    // After 1.5 s of 5 there are 3.5 s left, shown as 4: the countdown does not cut off the
    // fraction.
    EXPECT_EQ(TextOf(Find("Card/Countdown")), "Reward in 4 s");
    EXPECT_TRUE(Find("AdCloseButton")->IsActiveSelf()) << "a video may be closed early";
    Ads::Reset();
}
