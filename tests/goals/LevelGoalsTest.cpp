// The level's goal sequence: steps begin in order once their conditions hold, each saves itself and
// starts the next in the same call, a reload resumes at the first step not reached, a step whose task
// is done at its begin ends at once; the progression the bubble spots feed; step names refused twice;
// the spaceship's sellable prices offered as currency packs.
#include "economy/EconomyFixture.h"

#include "bonus/BonusLinks.h"
#include "economy/NeedCurrency.h"
#include "goals/GoalCondition.h"
#include "goals/GoalLinks.h"
#include "goals/GoalStep.h"
#include "goals/Level.h"
#include "platform/content/ContentError.h"
#include "revival/Revivable_Repairable.h"

using namespace Engine;

namespace
{
// A step that ends when told, or at its begin when its task is done already.
struct FakeStep : GoalStep
{
    bool m_DoneAtBegin = false;
    int m_Begun = 0;
    void Begin() override
    {
        // The base Begin and the count come before End, because End starts the next step before it
        // returns: with two steps, the second has begun by the time this call finishes.
        GoalStep::Begin();
        ++m_Begun;
        if (m_DoneAtBegin)
            End();
    }
    void Finish() { End(); }
};

// Stays silent while m_Met is false, so a test can hold a step back and later report the condition
// itself through ValidateCondition.
struct FakeCondition : GoalCondition
{
    bool m_Met = false;
    void CheckBegin() override
    {
        if (m_Met)
            ValidateCondition();
    }
};

// Records what the level sends to the bar. m_Set holds direct settings and m_Played holds animated
// moves as from/to pairs, so a test can tell the two apart. Adding it to the scene is enough; no
// test hands it to the level.
struct FakeGoalHud : Component, IGoalHud
{
    std::vector<float> m_Set;
    std::vector<std::pair<float, float>> m_Played;
    void SetProgression(float _Value) override { m_Set.push_back(_Value); }
    void PlayProgressBar(float _From, float _To) override { m_Played.emplace_back(_From, _To); }
    void EnableDeskArrow(bool) override {}
    void EnableZoomArrow(bool) override {}
};
// Keeps the packs registered since the last Clear, in order of arrival. Currencies are compared by
// pointer, so a match means the very same CurrencyData object.
struct FakePackPopup : Component, ICurrencyPackPopup
{
    std::vector<std::pair<const CurrencyData*, int>> m_Packs;
    void RegisterResource(const CurrencyData* _CurrencyData, int _Amount) override
    {
        m_Packs.emplace_back(_CurrencyData, _Amount);
    }
    void Clear() override { m_Packs.clear(); }
    bool HasPacks() const override { return !m_Packs.empty(); }
    void ShowPopup() override {}
};
} // namespace

class LevelGoalsTest : public EconomyTest
{
protected:
    Level* m_Level = nullptr;
    std::vector<FakeStep*> m_Steps;
    // Shares its index with m_Steps: m_Conditions[i] holds the conditions of m_Steps[i]. Both
    // lists hold plain pointers into the level built last.
    std::vector<std::vector<FakeCondition*>> m_Conditions;

    // A level with one step per entry of _Conditions, each with that many begin conditions.
    void LaunchLevel(const std::vector<int>& _Conditions, const std::function<void()>& _Extra = {})
    {
        // A test may launch twice to play a reload, so the pointers of the earlier level must go
        // before new ones are added.
        m_Steps.clear();
        m_Conditions.clear();
        Launch(
            [&]
            {
                m_Level = Add<Level>("Level");
                for (size_t i = 0; i < _Conditions.size(); ++i)
                {
                    // The object name, such as Step0, is what the save is asked for in
                    // IsGoalReached. It has to come out the same on each launch, or a reload would
                    // not recognise the steps already reached.
                    GameObject* object = Create("Step" + std::to_string(i), m_Level->GetGameObject());
                    FakeStep* step = object->AddComponent<FakeStep>();
                    // Added even for a step with no conditions, which keeps the indexes aligned:
                    // {2, 0} gives one list of two and one empty list.
                    m_Conditions.emplace_back();
                    for (int c = 0; c < _Conditions[i]; ++c)
                    {
                        m_Conditions.back().push_back(object->AddComponent<FakeCondition>());
                        step->m_BeginConditions.push_back(m_Conditions.back().back());
                    }
                    m_Steps.push_back(step);
                    m_Level->m_GoalSteps.push_back(step);
                }
                // Runs last, when m_Level and its steps exist, so a test can parent its own
                // objects to the level.
                if (_Extra)
                    _Extra();
            });
    }
    // Gives counts instead of flags, so a step begun twice would show as 2.
    std::vector<int> Begun() const
    {
        std::vector<int> begun;
        for (const FakeStep* step : m_Steps)
            begun.push_back(step->m_Begun);
        return begun;
    }
};

TEST_F(LevelGoalsTest, StepsRunInOrderAndEachEndStartsTheNextInTheSameCall)
{
    LaunchLevel({0, 0, 0});
    EXPECT_EQ(m_Level->GetGoalStep(), nullptr) << "nothing runs before play";
    m_Level->CheckGoals();
    EXPECT_EQ(Begun(), (std::vector<int>{1, 0, 0})) << "a step without conditions begins at once";
    EXPECT_TRUE(m_Steps[0]->IsStarted());
    // Finish saves Step0, moves the index to 1 and begins Step1, all before it returns.
    m_Steps[0]->Finish();
    EXPECT_FALSE(m_Steps[0]->IsStarted());
    EXPECT_TRUE(Save().IsGoalReached("Step0"));
    EXPECT_EQ(Begun(), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(m_Level->GetGoalIndex(), 1);
    m_Steps[1]->Finish();
    m_Steps[2]->Finish();
    EXPECT_EQ(m_Level->GetGoalStep(), nullptr);
    // With all three steps reached, the index stands one past the last step, equal to the number
    // of steps.
    EXPECT_EQ(m_Level->GetGoalIndex(), 3);
    EXPECT_EQ(m_Level->GetReachedCount(), 3);
}

TEST_F(LevelGoalsTest, AReloadResumesAtTheFirstStepNotReached)
{
    LaunchLevel({0, 0, 0});
    m_Level->CheckGoals();
    m_Steps[0]->Finish();
    m_Steps[1]->Finish();
    Quit();
    LaunchLevel({0, 0, 0});
    m_Level->CheckGoals();
    // The counts belong to freshly built steps and start from zero, so the two zeros show that
    // reached steps are passed over without beginning again.
    EXPECT_EQ(Begun(), (std::vector<int>{0, 0, 1}));
    m_Steps[2]->Finish();
    Quit();
    LaunchLevel({0, 0, 0});
    m_Level->CheckGoals();
    EXPECT_EQ(Begun(), (std::vector<int>{0, 0, 0})) << "a level all reached starts nothing";
    EXPECT_EQ(m_Level->GetGoalStep(), nullptr);
}

TEST_F(LevelGoalsTest, AStepBeginsOnlyOnceEveryConditionHolds)
{
    LaunchLevel({2, 0});
    m_Conditions[0][0]->m_Met = true;
    m_Level->CheckGoals();
    EXPECT_EQ(Begun(), (std::vector<int>{0, 0})) << "one condition of two met";
    EXPECT_EQ(m_Level->GetGoalStep(), m_Steps[0]) << "it waits as the current step";
    // This is the last condition outstanding, so the step begins inside this call, with no further
    // CheckGoals.
    m_Conditions[0][1]->ValidateCondition();
    EXPECT_EQ(Begun(), (std::vector<int>{1, 0}));
    m_Conditions[0][1]->ValidateCondition();
    EXPECT_EQ(Begun(), (std::vector<int>{1, 0})) << "a condition heard once";
}

TEST_F(LevelGoalsTest, AStepDoneAtItsBeginEndsAtOnceAndTheNextBegins)
{
    LaunchLevel({0, 0});
    // Set after the launch but before CheckGoals, since the flag is read only when the step
    // begins.
    m_Steps[0]->m_DoneAtBegin = true;
    m_Level->CheckGoals();
    EXPECT_EQ(Begun(), (std::vector<int>{1, 1}));
    EXPECT_TRUE(Save().IsGoalReached("Step0"));
    EXPECT_EQ(m_Level->GetGoalStep(), m_Steps[1]);
}

TEST_F(LevelGoalsTest, BubbleSpotsFeedTheProgressBarAndItsEvents)
{
    FakeGoalHud* hud = nullptr;
    FakeTracker* tracker = nullptr;
    LaunchLevel({},
                [&]
                {
                    hud = Add<FakeGoalHud>("HUD");
                    tracker = Add<FakeTracker>("Tracker");
                });
    // Each call adds spots already done and spots in total: 2 of 5 gives 0.4, then 2 of 8 gives
    // 0.25, so the bar can fall as spots register. UnlockStep makes it 3 of 8, or 0.375.
    m_Level->RegisterSteps(2, 5);
    m_Level->RegisterSteps(0, 3);
    m_Level->UnlockStep();
    // Only the two registrations set the bar directly; the unlock plays it from 0.25 to 0.375
    // instead.
    EXPECT_EQ(hud->m_Set, (std::vector<float>{0.4f, 0.25f}));
    ASSERT_EQ(hud->m_Played.size(), 1u);
    EXPECT_FLOAT_EQ(hud->m_Played[0].first, 0.25f);
    EXPECT_FLOAT_EQ(hud->m_Played[0].second, 0.375f);
    // The event name carries the done and total counts, 3 and 8. The whole list is compared, so
    // registering must send no event.
    EXPECT_EQ(tracker->m_Events, (std::vector<std::string>{"Global_3_8"}));
    EXPECT_FLOAT_EQ(m_Level->GetProgression(), 0.375f);
}

TEST_F(LevelGoalsTest, RefusesTwoStepsOfOneName)
{
    // The two steps have different paths, First/Step and Second/Step, but the same object name,
    // and the name alone decides the clash.
    m_Content.Write("templates/Twice.json", R"({"name": "Twice",
        "components": [{"type": "Level", "m_GoalSteps": ["First/Step", "Second/Step"]}],
        "children": [
            {"name": "First", "children": [{"name": "Step", "components": [{"type": "GoalStep_ZoomOut"}]}]},
            {"name": "Second", "children": [{"name": "Step", "components": [{"type": "GoalStep_ZoomOut"}]}]}]})");
    Launch();
    // Caught by hand because the message is checked as well: it must name the template, the
    // offending entry and the repeated name. The index counts from zero, so m_GoalSteps[1] is the
    // second step.
    try
    {
        Content::LoadTemplate("Twice");
        FAIL() << "a level with two steps named Step loaded";
    }
    catch (const ContentError& _Error)
    {
        const std::string message = _Error.what();
        EXPECT_NE(message.find("Twice"), std::string::npos) << message;
        EXPECT_NE(message.find("m_GoalSteps[1]"), std::string::npos) << message;
        EXPECT_NE(message.find("\"Step\""), std::string::npos) << message;
    }
}

TEST_F(LevelGoalsTest, ThePopupOffersHalfOfEachSellablePriceOfTheSpaceship)
{
    FakePackPopup* popup = nullptr;
    LaunchLevel({},
                [&]
                {
                    popup = Add<FakePackPopup>("Popup");
                    GameObject* ship = Create("SpaceShip", m_Level->GetGameObject());
                    auto* repairable = ship->AddComponent<Revivable_Repairable>();
                    auto* need = Create("Need", ship)->AddComponent<NeedCurrency>();
                    // Fuel cannot be sold: no pack of it.
                    need->m_Needs = {{Stone(), 25}, {Fuel(), 10}, {Crystal(), 3}};
                    repairable->m_NeedCurrency = need;
                    // The price is reached from the level through m_SpaceShip, its
                    // Revivable_Repairable and then m_NeedCurrency. All of it is wired during the
                    // launch, as the test makes no later call before reading the packs.
                    m_Level->m_SpaceShip = ship;
                });
    // Halves are rounded down: 25 Stone gives 12 and 3 Crystal gives 1. The packs keep the order
    // of m_Needs, with Fuel left out.
    EXPECT_EQ(popup->m_Packs,
              (std::vector<std::pair<const CurrencyData*, int>>{{Stone(), 12}, {Crystal(), 1}}));
}
