// The screen binding: which screens each game phase shows and hides, the level number it reads
// from the save, the "views" section of the state dump, and the game's own scene starting in the
// main menu with its play button working.
#include "ui/ScreensFixture.h"

#include "game/UIBinding.h"
#include "platform/app/StateDump.h"
#include "ui/BonusFeedbacksView.h"
#include "ui/MainMenuView.h"
#include "ui/ProgressionView.h"
#include "ui/ResultViews.h"
#include "ui/SettingsView.h"

using namespace Engine;

namespace
{
class UIBindingTest : public ScreensTest
{
protected:
    // Adds just a fade group and the view itself under the canvas, for screens whose inner widgets
    // these tests do not look at.
    template <class T> void AddBareView(const std::string& _Name)
    {
        GameObject* object = m_Scene->CreateObject(_Name, m_Canvas);
        object->AddComponent<UI::FadeGroup>();
        object->AddComponent<T>();
    }
    // The binding is created before the screens, within the same launch, so all of them are in
    // place when the first phase event arrives.
    void LaunchBound()
    {
        Launch(
            [&]
            {
                m_Scene->CreateObject("UIBinding")->AddComponent<UIBinding>();
                AddScreen("MainMenu");
                AddScreen("Settings");
                AddScreen("Success");
                AddBareView<ProgressionView>("ProgressionView");
                AddBareView<BonusFeedbacksView>("BonusFeedbacksView");
            });
    }
    // The tests compare whole vectors, so the order of the names counts; it matches the order in
    // which LaunchBound adds the screens.
    std::vector<std::string> Visible() const { return DumpState()["views"].get<std::vector<std::string>>(); }
};
} // namespace

TEST_F(UIBindingTest, EachPhaseShowsAndHidesItsScreens)
{
    LaunchBound();
    EXPECT_TRUE(Visible().empty()) << "every screen starts hidden";
    using V = std::vector<std::string>;
    struct Case
    {
        GamePhase phase;
        V visible;
    };
    // The rows are one run and not separate cases: each starts from the screens the row before
    // left open, so moving a row changes what is tested.
    const Case cases[] = {
        {GamePhase::MAIN_MENU, {"MainMenuView"}}, // the first frame's (MAIN_MENU, MAIN_MENU)
        {GamePhase::START_TRANSITION, {}},
        {GamePhase::GAME, {"SettingsView", "ProgressionView", "BonusFeedbacksView"}},
        {GamePhase::GAME, {"SettingsView", "ProgressionView", "BonusFeedbacksView"}}, // raised again
        {GamePhase::WAITING_TO_LAUNCH, {"SettingsView", "BonusFeedbacksView"}},
        {GamePhase::LAUNCH, {"SettingsView", "BonusFeedbacksView"}},
        {GamePhase::META_VIEW, {"SettingsView", "SuccessView", "BonusFeedbacksView"}},
    };
    bool first = true;
    for (const Case& c : cases)
    {
        if (first)
            Step(); // FSMManager enters the main menu on its first frame
        else
            FSMManager::Instance()->ChangePhase(c.phase);
        first = false;
        // No frame runs after ChangePhase, so a screen counts as shown or hidden at once, before
        // its fade has finished.
        EXPECT_EQ(Visible(), c.visible) << ToString(c.phase);
    }
    // Thirty frames let the fades end, so the alphas can be compared exactly.
    Step(30);
    EXPECT_EQ(ProgressionView::Instance()->m_Group->GetAlpha(), 0.f);
    EXPECT_EQ(SuccessView::Instance()->m_Group->GetAlpha(), 1.f);
}

TEST_F(UIBindingTest, MainMenuShowsTheSavedLevelNumber)
{
    Launch();
    // Two calls take the level from 1 to 3. The menu is launched afterwards, so it has to read the
    // number back from storage.
    SaveManager::Instance()->GoToNextLevel();
    SaveManager::Instance()->GoToNextLevel();
    m_Scene->SendApplicationQuit();
    LaunchBound();
    Step();
    EXPECT_EQ(Find("LevelText")->GetComponent<UI::Text>()->GetText(), "LEVEL 3");
}

TEST_F(UIBindingTest, TheGameSceneStartsInTheMenuAndPlayLeavesIt)
{
    m_Scene.emplace();
    // LoadScene is given only a name, so the loader has to be set first.
    m_Scene->SetSceneLoader(Content::LoadSceneFile);
    m_Scene->LoadScene("Game");
    Step(30);
    EXPECT_EQ(Visible(), std::vector<std::string>{"MainMenuView"});
    EXPECT_EQ(Find("LevelText")->GetComponent<UI::Text>()->GetText(), "LEVEL 1");
    // Only checked for being present, as the name itself depends on the game's content.
    EXPECT_FALSE(Find("PlanetName")->GetComponent<UI::Text>()->GetText().empty());
    Tap("PlayButton");
    EXPECT_EQ(FSMManager::Instance()->CurrentPhase, GamePhase::START_TRANSITION);
    // The tap changes the phase, and the binding hides the menu within the same call chain or
    // frame.
    EXPECT_TRUE(Visible().empty());
}
