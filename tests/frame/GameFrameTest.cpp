/*
 * Runs the save, phase and game managers together in a headless scene and checks what passes
 * between them. A phase change drives the rest: entering GAME starts the play clock, LAUNCH moves
 * the saved level on, and META_VIEW removes the level object. The saved level number, counted from
 * 1, becomes an index into the level list, and past its end that index wraps into a looping tail.
 * Tests that need a restart call Launch again, which drops the scene but keeps the data folder.
 */
#include "frame/FrameFixture.h"

#include "goals/Level.h"
#include "platform/core/Log.h"
#include "platform/device/RatePopup.h"
#include "services/SoundManager.h"
#include "ui/MainMenuView.h"

using namespace Engine;

TEST_F(FrameTest, InstanceFindsCachesAndForgetsTheDestroyed)
{
    Launch();
    SaveManager* first = SaveManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SaveManager::Instance(), first);

    Log::Capture log;
    m_Scene->CreateObject("Another")->AddComponent<SaveManager>();
    m_Scene->Destroy(first->GetGameObject());
    // A frame passes before the lookup so that the destroyed manager is gone; one manager is then
    // left, hence no warning.
    Step();
    SaveManager* second = SaveManager::Instance();
    EXPECT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    m_Scene->CreateObject("Third")->AddComponent<SaveManager>();
    m_Scene->Destroy(second->GetGameObject());
    // Third and Fourth are both alive at the next lookup, which warns but still returns one of
    // them.
    m_Scene->CreateObject("Fourth")->AddComponent<SaveManager>();
    Step();
    EXPECT_NE(SaveManager::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "There is more than one manager of this type in this scene : SaveManager"));
    EXPECT_EQ(MainMenuView::Instance(), nullptr); // never created by the lookup
}

TEST_F(FrameTest, PhaseEventSeesTheOldPhaseAndTheFirstFrameRaisesMainMenu)
{
    Launch();
    std::vector<std::tuple<GamePhase, GamePhase, GamePhase>> seen;
    // Subscribed before the first Step, or the main menu event of the first frame would be missed.
    Subscription s = FSMManager::onGamePhaseChanged.Subscribe(
        [&](GamePhase _Old, GamePhase _New)
        { seen.emplace_back(_Old, _New, FSMManager::Instance()->CurrentPhase); });
    Step();
    Fsm().ChangePhase(GamePhase::START_TRANSITION);
    Fsm().ChangePhase(GamePhase::START_TRANSITION); // no check that it differs
    using P = GamePhase;
    // The third value is CurrentPhase as read inside the handler. It equals the old phase in each
    // row, so the field changes after the handlers have run.
    EXPECT_EQ(seen, (std::vector<std::tuple<P, P, P>>{
                        {P::MAIN_MENU, P::MAIN_MENU, P::MAIN_MENU},
                        {P::MAIN_MENU, P::START_TRANSITION, P::MAIN_MENU},
                        {P::START_TRANSITION, P::START_TRANSITION, P::START_TRANSITION}}));
    EXPECT_EQ(Fsm().CurrentPhase, P::START_TRANSITION);
}

TEST_F(FrameTest, ClampLevelIndexWrapsIntoTheLoopingRange)
{
    Launch(10, 4);
    struct Case
    {
        int index, expected;
    };
    // With 10 levels and loop index 4 the tail is 6 long, and an index past the end becomes 4 +
    // (index - 4) % 6. For 15 that is 4 + 11 % 6 = 9, and for 16 it is 4 + 12 % 6 = 4. Negative
    // input gives 0.
    for (Case c :
         {Case{0, 0}, {9, 9}, {10, 4}, {11, 5}, {15, 9}, {16, 4}, {1000, 4 + (1000 - 4) % 6}, {-3, 0}})
        EXPECT_EQ(Game().ClampLevelIndex(c.index), c.expected) << c.index;
    // 4 mod 3 and 10 mod 3 are both 1, the second name.
    EXPECT_EQ(Game().GetPlanetName(4), "B"); // the names keep counting modulo their list
    EXPECT_EQ(Game().GetPlanetName(10), "B");
}

TEST_F(FrameTest, SavedLevelBeyondTheListLoopsAndMusicFollowsTheLevel)
{
    Launch(3, 1);
    Step();
    EXPECT_EQ(Game().GetLevelData()->m_PlanetIcon, "P1");
    Save().GoToNextLevel(); // level 2
    Save().GoToNextLevel(); // level 3
    Save().GoToNextLevel(); // level 4: past the end, loops to index 1
    m_Scene->SendApplicationPause(true);
    Launch(3, 1,
           [&]
           {
               m_Scene->CreateObject("Sound")->AddComponent<SoundManager>()->m_Sounds = {
                   {"MainLoop_1", 1.f, "MainLoop_1"}, {"MainLoop_2", 1.f, "MainLoop_2"}};
               m_Scene->CreateObject("Menu")->AddComponent<MainMenuView>();
           });
    Step();
    EXPECT_EQ(Save().GetLevel(), 4);
    // Level 4 is index 3, and 1 + (3 - 1) % 2 = 1 picks the second level file.
    EXPECT_EQ(Game().GetLevelData()->m_PlanetIcon, "P2");
    EXPECT_EQ(SoundManager::Instance()->GetCurrentLoop(), "MainLoop_2");
    EXPECT_EQ(MainMenuView::Instance()->GetPlanetName(), "A"); // (4 - 1) mod 3
    EXPECT_TRUE(MainMenuView::Instance()->IsEscapeGoalEnabled());
}

TEST_F(FrameTest, ManagerWithoutLevelsMakesNoLevel)
{
    // The menu is added so that it too goes through its first frame with no level data behind it.
    Launch(0, 0, [&] { m_Scene->CreateObject("Menu")->AddComponent<MainMenuView>(); });
    Step();
    EXPECT_EQ(Game().GetLevelData(), nullptr);
    EXPECT_EQ(Level::Instance(), nullptr);
}

TEST_F(FrameTest, PlayTimeCountsOnlyWhilePlayingSkipsLongFramesAndSavesEveryFifteenSeconds)
{
    Launch();
    Step();
    // A second in the main menu must leave the play clock at zero.
    Step(60);
    EXPECT_EQ(Game().GetLevelDuration(), 0.f);
    Fsm().ChangePhase(GamePhase::GAME);
    EXPECT_TRUE(Save().IsGameplayStarted());
    Step(60, 0.1f); // 6 s
    EXPECT_NEAR(Game().GetLevelDuration(), 6.f, 1e-3f);
    Step(1, 0.5f); // a return from the background is not counted
    EXPECT_NEAR(Game().GetLevelDuration(), 6.f, 1e-3f);
    EXPECT_EQ(Save().GetGameplayDuration(), 0.f); // not yet 15 s of game time
    // Ten more seconds bring the play time to about 16 s and the run past 15 s, so a save has
    // happened by now.
    Step(100, 0.1f);
    EXPECT_GT(Save().GetGameplayDuration(), 6.f);
    // The next launch carries the total on.
    float saved = Save().GetGameplayDuration();
    m_Scene->SendApplicationPause(true);
    Launch();
    Step();
    EXPECT_EQ(Game().GetLevelDuration(), saved);
}

TEST_F(FrameTest, RefusedRatePopupIsAskedAgainEveryFrame)
{
    RatePopup::ResetRecords();
    int answers = 0;
    // Refuses twice and accepts the third request.
    RatePopup::SetPresenter([&] { return ++answers >= 3; });
    Launch();
    Step();
    Fsm().ChangePhase(GamePhase::GAME);
    Step(50, 0.1f); // 5 s of play reaches the delay on the last frame
    // The request at 5 s and the one a frame later are refused, the third is accepted, and the
    // frames left over ask no more.
    Step(4, 0.1f);
    EXPECT_EQ(RatePopup::RequestCount(), 3);
    EXPECT_TRUE(Save().HasRatingPopupAlreadyBeenSeen());
    // The presenter refers to the local counter, so it has to be removed before the test returns.
    RatePopup::SetPresenter(nullptr);
}

TEST_F(FrameTest, LaunchAdvancesTheLevelAndMetaViewDestroysIt)
{
    Launch();
    Step();
    // A Ref can be tested after its object is destroyed, where a raw pointer would dangle.
    Ref<GameObject> level(Level::Instance()->GetGameObject());
    Fsm().ChangePhase(GamePhase::GAME);
    Fsm().ChangePhase(GamePhase::LAUNCH);
    EXPECT_EQ(Save().GetLevel(), 2);
    EXPECT_FALSE(Game().m_IsPlaying);
    Fsm().ChangePhase(GamePhase::META_VIEW);
    EXPECT_FALSE(level);
}

TEST_F(FrameTest, ContentChecksTheLoopIndex)
{
    // Two levels allow loop indices 0 and 1, so 2 is the first value refused.
    m_Content.Write("scenes/Game.json", R"({"objects": [{"name": "GM", "components": [
        {"type": "GameManager", "m_Levels": ["Levels/L1", "Levels/L2"], "m_LoopIndex": 2, "m_FakePlanetNames": ["A"]}]}]})");
    Scene scene;
    try
    {
        Content::LoadSceneFile(scene, "Game");
        // Reached only when the load does not throw, which would otherwise let the test pass
        // without a check.
        ADD_FAILURE() << "no error";
    }
    catch (const ContentError& _E)
    {
        EXPECT_STREQ(_E.what(),
                     "scenes/Game.json: GM: GameManager: m_LoopIndex: 2 must be at least 0 and lower than "
                     "the number of levels (2)");
    }
}
