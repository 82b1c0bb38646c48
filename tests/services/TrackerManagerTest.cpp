// The tracker's event texts, what it hands the analytics SDK, and the events it raises itself
// (main menu, start of play, pause and resume).
#include "frame/FrameFixture.h"

#include "platform/core/Log.h"
#include "platform/device/Analytics.h"
#include "services/TrackerManager.h"

using namespace Engine;

// Gives each test an empty event list and a scene with one tracker, then compares what reaches
// Analytics with literal JSON.
class TrackerTest : public FrameTest
{
protected:
    TrackerManager* m_Tracker = nullptr;
    void SetUp() override
    {
        FrameTest::SetUp();
        Analytics::Reset();
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        Analytics::Reset();
    }
    // The step after launching runs the first frame, which already reports an event, so tests
    // compare counts or the last event instead of assuming an empty list.
    void LaunchTracked()
    {
        Launch(2, 0, [&] { m_Tracker = m_Scene->CreateObject("Tracker")->AddComponent<TrackerManager>(); });
        Step();
    }
    // Returns JSON null when nothing was sent, so a comparison fails cleanly instead of calling
    // back() on an empty list.
    static nlohmann::json LastEvent()
    {
        if (Analytics::Events().empty())
            return nullptr;
        const Analytics::Event& e = Analytics::Events().back();
        return {{"name", e.name}, {"parameters", e.parameters}};
    }
};

TEST_F(TrackerTest, EveryOperationHasItsTextAndItsEvent)
{
    // The first launch has no tracker; it comes before the save is advanced. The second launch
    // then reads the new level, which is where the "2_" in the mission names comes from.
    Launch();
    Save().GoToNextLevel(); // the level number is read when the scene is loaded
    LaunchTracked();
    // The progression cases report this as their value and print it as the duration. It is set
    // after the launch because it belongs to the running game.
    Game().m_LevelDuration = 12.5f;
    using json = nlohmann::json;
    // Each row is one tracker call, the exact log line it must write and the exact event it must
    // send.
    struct Case
    {
        std::function<void(TrackerManager&)> call;
        const char* logLine; // null: nothing logged
        json event;
    };
    const Case cases[] = {
        {[](TrackerManager& _T) { _T.SendProgressionEvent("Spot_2"); },
         "[Tracking] Send progression event Progression:Spot_2, duration : 12.5",
         {{"name", "design"}, {"parameters", {{"event", "Progression:Spot_2"}, {"value", 12.5}}}}},
        {[](TrackerManager& _T) { _T.SendProgressionEvent("Global_4_12"); },
         "[Tracking] Send progression event Progression:Global_4_12, duration : 12.5",
         {{"name", "design"}, {"parameters", {{"event", "Progression:Global_4_12"}, {"value", 12.5}}}}},
        {[](TrackerManager& _T) { _T.SendDesignEvent("Shop:Sell", 3.f); },
         "[Tracking] Send design event Shop:Sell",
         {{"name", "design"}, {"parameters", {{"event", "Shop:Sell"}, {"value", 3}}}}},
        {[](TrackerManager& _T) { _T.SendTutoEvent("Walk", true, 4.25f); },
         "[Tracking] Send tuto event Tutorial: Walk: Started4.25",
         {{"name", "design"}, {"parameters", {{"event", "Tutorial: Walk: Started"}, {"value", 4.25}}}}},
        {[](TrackerManager& _T) { _T.SendTutoEvent("Walk", false, 0.f); },
         "[Tracking] Send tuto event Tutorial: Walk: Completed0",
         {{"name", "design"}, {"parameters", {{"event", "Tutorial: Walk: Completed"}, {"value", 0}}}}},
        {[](TrackerManager& _T) { _T.SuggestRV("RVSpot_Suit"); },
         "[Tracking] Suggest RV RVSpot_Suit",
         {{"name", "rewardedAdSuggested"},
          {"parameters", {{"placement", "RVSpot_Suit"}, {"placementType", "DEFAULT"}}}}},
        {[](TrackerManager& _T) { _T.StartMissionEvent("Goal_Bridge"); },
         nullptr,
         {{"name", "levelStarted"}, {"parameters", {{"level", "2_Goal_Bridge"}}}}},
        {[](TrackerManager& _T) { _T.EndMissionEvent(); },
         nullptr,
         {{"name", "levelCompleted"}, {"parameters", json::object()}}},
    };
    for (const Case& c : cases)
    {
        // A fresh capture per row, so lines from an earlier call cannot be counted here.
        Log::Capture log;
        // Events pile up across rows, so only the growth is checked: one call must add exactly one
        // event.
        size_t before = Analytics::Events().size();
        c.call(*m_Tracker);
        EXPECT_EQ(Analytics::Events().size(), before + 1);
        EXPECT_EQ(LastEvent(), c.event);
        // Both branches index Lines()[0] only when it exists: the ASSERT above it stops the test
        // on a wrong count, and GoogleTest evaluates the streamed message of the else branch only
        // if the list was not empty.
        if (c.logLine)
        {
            ASSERT_EQ(log.Lines().size(), 1u) << c.logLine;
            EXPECT_EQ(log.Lines()[0].text, c.logLine);
            EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
        }
        else
            EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
    }

    // The next level is saved mid-scene: the missions keep the level this scene plays.
    Save().GoToNextLevel();
    // The save has now moved on twice but the prefix is still 2, so the tracker uses a level held
    // since launch, not the current save.
    m_Tracker->StartMissionEvent("Goal_Ship");
    EXPECT_EQ(LastEvent()["parameters"]["level"], "2_Goal_Ship");
}

TEST_F(TrackerTest, MenuPlayAndPauseAreReportedByTheTrackerItself)
{
    LaunchTracked();
    // Flattens the events to one list of names. Design events all share the name "design", so
    // their event text is shown instead.
    auto names = []
    {
        std::vector<std::string> out;
        for (const Analytics::Event& e : Analytics::Events())
            out.push_back(e.name == "design" ? e.parameters["event"].get<std::string>() : e.name);
        return out;
    };
    EXPECT_EQ(names(), std::vector<std::string>{"mainMenuLoaded"})
        << "the first frame's (MAIN_MENU, MAIN_MENU)";
    // These two phase changes together add a single event, "gameplayStarted"; an extra one would
    // break the exact list below.
    Fsm().ChangePhase(GamePhase::START_TRANSITION);
    Fsm().ChangePhase(GamePhase::GAME);
    m_Scene->SendApplicationPause(true);
    m_Scene->SendApplicationPause(false);
    EXPECT_EQ(names(),
              (std::vector<std::string>{"mainMenuLoaded", "gameplayStarted", "Paused:True", "Paused:False"}));
    // The last event is "Paused:False", and it carries 0 as its value.
    EXPECT_EQ(Analytics::Events().back().parameters["value"], 0);

    // Gone with its scene, it hears no more phases.
    m_Scene.reset();
    // The phase event is static and outlives the scene, so a tracker that stayed subscribed would
    // be called after its destruction. The count stays at the four events listed above. m_Tracker
    // dangles from here on and must not be used.
    FSMManager::onGamePhaseChanged.Invoke(GamePhase::GAME, GamePhase::MAIN_MENU);
    EXPECT_EQ(Analytics::Events().size(), 4u);
}
