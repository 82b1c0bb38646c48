// Bubble spots: inflating, levelling up, the growth of their circle, their saved level restored at
// once, and what broken content they refuse.
#include "RevivalFixture.h"
#include "TempDir.h"

#include "economy/EconomyLinks.h"
#include "economy/NeedCurrency.h"
#include "frame/SaveManager.h"
#include "platform/app/AppConfig.h"
#include "platform/content/Content.h"
#include "revival/BubbleSpot.h"
#include "revival/RevivalLinks.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
struct FakeSteps : Component, ILevelSteps
{
    // One pair per registration: the steps already done, then the total. A restored spot reports
    // its earlier levels here and leaves m_Unlocked at 0.
    std::vector<std::pair<int, int>> m_Registered;
    int m_Unlocked = 0;
    void RegisterSteps(int _CurrentStep, int _StepCount) override
    {
        m_Registered.emplace_back(_CurrentStep, _StepCount);
    }
    void UnlockStep() override { ++m_Unlocked; }
};
struct FakeHud : Component, IGrowthHud
{
    // The order matters: false when a growth begins, true when it ends.
    std::vector<bool> m_Calls;
    void EnableButtons(bool _Enable) override { m_Calls.push_back(_Enable); }
};
struct FakeTracker : Component, IProgressionTracker
{
    std::vector<std::string> m_Events;
    void SendProgressionEvent(const std::string& _EventName) override { m_Events.push_back(_EventName); }
};
} // namespace

class BubbleSpotTest : public RevivalTest
{
protected:
    // Ten steps make one second, so the step counts in the tests read as tenths of a second.
    static constexpr float c_Dt = 0.1f;
    TempDir m_Data, m_Content;
    SaveManager* m_Save = nullptr;
    FakeSteps* m_Steps = nullptr;
    FakeHud* m_Hud = nullptr;
    FakeTracker* m_Tracker = nullptr;
    BubbleSpot* m_Spot = nullptr;
    std::vector<int> m_Inflated;
    Subscription m_OnInflate;

    void SetUp() override
    {
        // Set before the SaveManager is created, so that saves go to the temporary folder.
        GetAppConfig().dataFolder = m_Data.Path();
        m_Content.Write("templates/Circle.json", R"({"components": [{"type": "Circle", "m_Radius": 0.5}]})");
        Content::SetRoot(m_Content.Path());
        m_Scene.BeginBatch();
        RevivalTest::SetUp();
        m_Save = Create("SaveManager")->AddComponent<SaveManager>();
        GameObject* links = Create("Links");
        m_Steps = links->AddComponent<FakeSteps>();
        m_Hud = links->AddComponent<FakeHud>();
        m_Tracker = links->AddComponent<FakeTracker>();
        m_Scene.EndBatch();
        // Its radius of 3 around the origin covers the spot at (1, 0, 0), which is why the spot
        // counts as revived before anyone pays.
        AddCircle({0, 0, 0}, 3.f); // the start bubble the spot lies in
    }
    void TearDown() override { Content::Reset(); }

    // A spot "Spot" at (1, 0, 0) with one zone per radius; level 1 moves the centre to (5, 0, 0).
    // _SavedState is written before the spot wakes.
    void AddSpot(std::vector<float> _Radii, bool _InflatedAtStart = false, int _SavedState = 0)
    {
        // Saved states are found by kind and position, so this position must equal the one given
        // to the spot below and the one read in Saved. A state of 0 stands for a spot never
        // inflated and is not written.
        if (_SavedState)
            m_Save->SetObjectState(BubbleSpot::c_SaveKind, {1, 0, 0}, _SavedState);
        // The batch holds back waking until EndBatch, because the spot needs its prefab, models
        // and levels in place when it wakes.
        m_Scene.BeginBatch();
        GameObject* go = Create("Spot");
        go->SetPosition({1, 0, 0});
        m_Spot = go->AddComponent<BubbleSpot>();
        m_Spot->m_CirclePrefab = {Content::LoadTemplate("Circle")};
        m_Spot->m_NormalModel = Create("Normal", go);
        m_Spot->m_TouchedModel = Create("Touched", go);
        m_Spot->m_CircleGrowDuration = 1.f;
        // With a linear curve over 1 s, the curve's value equals the seconds of growth elapsed,
        // which keeps the expected radii easy to work out.
        m_Spot->m_CircleGrowCurve = AnimationCurve::Linear(0, 0, 1, 1);
        m_Spot->m_InflatedAtStart = _InflatedAtStart;
        m_Spot->m_NeedToTrack = true;
        m_Spot->m_TrackingKey = "Spot";
        for (size_t i = 0; i < _Radii.size(); ++i)
        {
            GameObject* zone = Create("Zone" + std::to_string(i), go);
            zone->SetPosition({1, 0, float(i)});
            BubbleSpot::SpotLevel level;
            level.m_NeedCurrency = zone->AddComponent<NeedCurrency>();
            level.m_InflateRadius = _Radii[i];
            // Only level 1 has a centre of its own. The other levels leave m_CenterTr unset, and
            // their circle is centred on the spot itself, at x = 1.
            if (i == 1)
            {
                level.m_CenterTr = Create("Centre1", go);
                level.m_CenterTr->SetPosition({5, 0, 0});
            }
            m_Spot->m_Levels.push_back(level);
        }
        m_Scene.EndBatch();
        // Subscribed after the spot has woken, so m_Inflated lists only the levels gained from
        // here on, not what the spot restores while waking.
        m_OnInflate = m_Spot->onInflate.Subscribe([this](int _Level) { m_Inflated.push_back(_Level); });
        Step(1, c_Dt);
    }
    NeedCurrency* Zone(size_t _Level) const { return m_Spot->m_Levels[_Level].m_NeedCurrency.Get(); }
    // Which zones take payment now.
    std::vector<bool> OpenZones() const
    {
        std::vector<bool> open;
        for (size_t i = 0; i < m_Spot->m_Levels.size(); ++i)
            open.push_back(Zone(i)->IsEnabled());
        return open;
    }
    // Which zones show their pad: only the open one, none of the levels paid or still ahead.
    std::vector<bool> ShownZones() const
    {
        std::vector<bool> shown;
        for (size_t i = 0; i < m_Spot->m_Levels.size(); ++i)
            shown.push_back(Zone(i)->GetGameObject()->IsActiveSelf());
        return shown;
    }
    // Raises the zone's event directly, without any currency. It works on a closed zone as well,
    // which lets the tests show that nothing listens there any more.
    void Pay(size_t _Level) { Zone(_Level)->onValidated.Invoke(); }
    int Saved() const { return m_Save->GetObjectState(BubbleSpot::c_SaveKind, {1, 0, 0}); }
    Circle* SpotCircle() const { return m_Spot->GetCircle(); }
};

TEST_F(BubbleSpotTest, PayingTheFirstZoneInflatesAndTheCircleGrowsAfterTheZoomOut)
{
    AddSpot({4.f, 8.f});
    EXPECT_TRUE(m_Spot->IsRevived());
    EXPECT_EQ(OpenZones(), std::vector<bool>({true, false}));
    EXPECT_EQ(ShownZones(), std::vector<bool>({true, false}));
    EXPECT_EQ(m_Steps->m_Registered, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_FALSE(m_Spot->m_TouchedModel->IsActiveSelf());

    Pay(0);
    EXPECT_TRUE(m_Spot->IsInflated());
    EXPECT_EQ(m_Spot->GetInflateLevel(), 0);
    // The saved value is the level index plus one, since 0 already means not inflated: level 0 is
    // saved as 1.
    EXPECT_EQ(Saved(), 1);
    EXPECT_EQ(OpenZones(), std::vector<bool>({false, true}));
    EXPECT_FALSE(Zone(0)->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(m_Spot->m_TouchedModel->IsActiveSelf());
    EXPECT_FALSE(m_Spot->m_NormalModel->IsActiveSelf());
    ASSERT_NE(SpotCircle(), nullptr);
    EXPECT_EQ(SpotCircle()->GetGameObject()->GetName(), "Circle_Spot");
    EXPECT_EQ(m_Hud->m_Calls, std::vector<bool>({false}));
    EXPECT_EQ(m_Tracker->m_Events, std::vector<std::string>({"Spot_0"}));
    EXPECT_EQ(m_Inflated, std::vector<int>({0}));

    // The first second only zooms out; then a curve at 0 leaves the template's radius: the circle
    // grows only once 4 × c exceeds 0.1.
    m_Spot->m_CircleGrowCurve = AnimationCurve::Linear(0, -1, 1, 1);
    // At 0.9 s the zoom out is still running, so no step is unlocked yet.
    Step(9, c_Dt);
    EXPECT_EQ(m_Steps->m_Unlocked, 0);
    // Now about 1.4 s after the payment, 0.4 s into the growth. The curve gives -1 + 2 × 0.4 =
    // -0.2, and 4 × -0.2 is no usable radius, so the circle keeps the template's 0.5.
    Step(5, c_Dt);
    EXPECT_EQ(m_Steps->m_Unlocked, 1);
    EXPECT_FLOAT_EQ(SpotCircle()->GetRadius(), 0.5f);
    EXPECT_EQ(m_Hud->m_Calls, std::vector<bool>({false}));
    // At about 2.4 s both the zoom and the growth are over: the radius is the level's full 4 and
    // the buttons come back.
    Step(10, c_Dt);
    EXPECT_FLOAT_EQ(SpotCircle()->GetRadius(), 4.f);
    EXPECT_EQ(m_Hud->m_Calls, std::vector<bool>({false, true}));
}

TEST_F(BubbleSpotTest, ALevelUpSlidesTheCircleToTheNewCentreAlongTheRadiusCurve)
{
    AddSpot({4.f, 8.f, 10.f});
    Pay(0);
    // Three seconds cover the zoom and the first growth, so the second level starts from a
    // finished circle of radius 4.
    Step(30, c_Dt);
    Pay(1);
    EXPECT_EQ(Saved(), 2);
    EXPECT_EQ(OpenZones(), std::vector<bool>({false, false, true}));
    Step(16, c_Dt); // 1 s of zoom, then part of the growth
    const glm::vec3 p = SpotCircle()->GetGameObject()->GetPosition();
    EXPECT_GT(SpotCircle()->GetRadius(), 4.f);
    EXPECT_LT(SpotCircle()->GetRadius(), 8.f);
    // The left side is the share of the slide from x = 1 to x = 5, the right side the share of the
    // target radius. Near a curve value of 0.6 the centre is at about 3.4 and the radius at about
    // 4.8, so the radius is the curve times 8, not a blend from 4 to 8, which would give 6.4.
    EXPECT_NEAR((p.x - 1.f) / 4.f, SpotCircle()->GetRadius() / 8.f, 1e-4f); // the same curve
    Step(10, c_Dt);
    EXPECT_FLOAT_EQ(SpotCircle()->GetRadius(), 8.f);
    EXPECT_NEAR(SpotCircle()->GetGameObject()->GetPosition().x, 5.f, 1e-5f);

    // No frame runs between this payment and the checks: tracking, onInflate and the closing of
    // the zone all happen within the call.
    Pay(2);
    EXPECT_EQ(m_Tracker->m_Events, std::vector<std::string>({"Spot_0", "Spot_1", "Spot_2"}));
    EXPECT_EQ(m_Inflated, std::vector<int>({0, 1, 2}));
    EXPECT_EQ(OpenZones(), std::vector<bool>({false, false, false}));
    Pay(2); // the last level listens to nothing
    EXPECT_EQ(m_Spot->GetInflateLevel(), 2);
    EXPECT_EQ(Saved(), 3);
}

TEST_F(BubbleSpotTest, ASpotWithOneLevelOpensNoFurtherZone)
{
    AddSpot({4.f});
    Pay(0);
    // The paid zone closes and there is no next index to open; a second payment into it must
    // change nothing.
    EXPECT_EQ(OpenZones(), std::vector<bool>({false}));
    Pay(0);
    EXPECT_EQ(m_Inflated, std::vector<int>({0}));
}

TEST_F(BubbleSpotTest, ASavedLevelShowsItsCircleAtOnceWithoutReplayingTheGrowth)
{
    // What a saved value should restore. A save of 2 means level index 1: radius 8, the third zone
    // open and two steps done. A save of 9 is held to the last of the three levels and gives the
    // same result as 3.
    struct Case
    {
        int saved;
        float radius;
        std::vector<bool> open;
        int done;
    };
    for (const Case& c : {Case{2, 8.f, {false, false, true}, 2}, Case{3, 10.f, {false, false, false}, 3},
                          Case{9, 10.f, {false, false, false}, 3}}) // a save past the last level keeps it
    {
        SCOPED_TRACE(c.saved);
        // The fakes live through all cases, so the registrations of the previous spot are dropped
        // first.
        m_Steps->m_Registered.clear();
        AddSpot({4.f, 8.f, 10.f}, false, c.saved);
        ASSERT_NE(SpotCircle(), nullptr);
        EXPECT_FLOAT_EQ(SpotCircle()->GetRadius(), c.radius);
        // Only a save of 2 ends on the level with its own centre; at the last level the circle is
        // back on the spot, at x = 1.
        EXPECT_NEAR(SpotCircle()->GetGameObject()->GetPosition().x, c.saved == 2 ? 5.f : 1.f, 1e-5f);
        EXPECT_FALSE(m_Spot->IsGrowing());
        EXPECT_TRUE(m_Hud->m_Calls.empty());
        EXPECT_EQ(OpenZones(), c.open);
        EXPECT_EQ(ShownZones(), c.open);
        EXPECT_TRUE(m_Spot->m_TouchedModel->IsActiveSelf());
        EXPECT_EQ(m_Steps->m_Registered, (std::vector<std::pair<int, int>>{{c.done, 3}}));
        // The restored levels were already counted in the registration, so unlocking them as well
        // would count them twice.
        EXPECT_EQ(m_Steps->m_Unlocked, 0);
        Destroy(m_Spot->GetGameObject());
        m_Save->SetObjectState(BubbleSpot::c_SaveKind, {1, 0, 0}, 0);
        Step(1, c_Dt);
    }
}

TEST_F(BubbleSpotTest, AnInflatedAtStartSpotSavesItsFirstLevelAndOpensTheNext)
{
    AddSpot({4.f, 8.f}, true);
    // The first level is saved without any payment, exactly as if zone 0 had been paid.
    EXPECT_EQ(Saved(), 1);
    EXPECT_FLOAT_EQ(SpotCircle()->GetRadius(), 4.f);
    EXPECT_EQ(OpenZones(), std::vector<bool>({false, true}));
    EXPECT_EQ(m_Steps->m_Registered, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_TRUE(m_Spot->m_TouchedModel->IsActiveSelf());
    EXPECT_FALSE(m_Spot->m_NormalModel->IsActiveSelf());
}

TEST_F(BubbleSpotTest, TheStateDumpAddsTheLevelToTheRevivableFields)
{
    // A save of 1 restores level index 0 at once, so the dump shows the full radius of 4 with no
    // growth under way.
    AddSpot({4.f, 8.f}, false, 1);
    nlohmann::json entry;
    m_Spot->WriteState(entry);
    EXPECT_STREQ(m_Spot->GetStateKind(), "BubbleSpot");
    EXPECT_EQ(
        entry,
        nlohmann::json::parse(
            R"({"revived": true, "temporary": false, "level": 0, "levels": 2, "radius": 4.0, "inflated": true})"));
}

TEST_F(BubbleSpotTest, ContentThatWouldBreakASpotIsRefused)
{
    struct Case
    {
        std::function<void(BubbleSpot&)> breakIt;
        const char* field;
    };
    for (const Case& c :
         {Case{[](BubbleSpot& _S) { _S.m_CirclePrefab = {}; }, "m_CirclePrefab"},
          Case{[](BubbleSpot& _S) { _S.m_Levels.clear(); }, "m_Levels"},
          Case{[](BubbleSpot& _S) { _S.m_Levels[1].m_NeedCurrency = nullptr; }, "m_Levels[1].m_NeedCurrency"},
          Case{[](BubbleSpot& _S) { _S.m_Levels[0].m_InflateRadius = 0.f; }, "m_Levels[0].m_InflateRadius"},
          Case{[](BubbleSpot& _S) { _S.m_CircleGrowDuration = -1.f; }, "m_CircleGrowDuration"}})
    {
        AddSpot({4.f, 8.f});
        // The untouched spot must pass first, which proves that the refusal below comes from the
        // one field the case breaks.
        EXPECT_EQ(m_Spot->Validate(), "");
        c.breakIt(*m_Spot);
        // Searching backwards from position 0 can match only at the start, so the message has to
        // open with the field's path, including the index of the level at fault.
        EXPECT_EQ(m_Spot->Validate().rfind(c.field, 0), 0u) << m_Spot->Validate();
        Destroy(m_Spot->GetGameObject());
        Step(1, c_Dt);
    }
}
