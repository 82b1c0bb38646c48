/*
 * Takes revivables that are paid for in stones through whole runs of the game: launch, pay, quit
 * and launch again. LaunchWith builds the scene around one object, Pay hands stones to its zone,
 * and Step lets the frame work happen before looks, navigation, state dump and save are checked.
 * The runs of a test share one save, where an object is found by a key and its position, so a
 * later launch at the same place meets what an earlier one left. The object pointers in the
 * fixtures belong to the current run and are filled again at each launch.
 */
#include "economy/EconomyFixture.h"
#include "revival/RevivalFixture.h"

#include "economy/NeedCurrency.h"
#include "platform/anim/Animator.h"
#include "platform/app/StateDump.h"
#include "platform/nav/NavComponents.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/scene/MeshFilter.h"
#include "revival/Revivable_Barrage.h"
#include "revival/Revivable_Bridge.h"
#include "revival/Revivable_Exploitable.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
using Calls = std::vector<std::string>;

// Stands in for the extractor of an exploitable and records how it was unlocked: false for an
// unlock during play, true for one shown at once.
struct FakeExtractor : Component, IExtractor
{
    std::vector<bool> m_Unlocks; // the _Immediate of each call
    void PlayUnlock(bool _Immediate) override { m_Unlocks.push_back(_Immediate); }
};
} // namespace

// Revivables with a need zone ("Zone", asking 10 stones, a child of the object) next to the circle
// registry and the save. A bubble at the origin covers what stands within 5 of it.
class RepairTest : public EconomyTest
{
protected:
    // The bubble's radius is 5, so 2 lies inside it and 20 well outside. The position is also part
    // of the save lookup: a relaunch has to use the same constant to find its state again.
    const glm::vec3 c_Covered{2.f, 0.f, 0.f};
    const glm::vec3 c_Outside{20.f, 0.f, 0.f};
    // The circle manager is handed the addresses of these materials, so they live in the fixture
    // rather than in the launch callback.
    MaterialAsset m_DiscMaterial, m_WallMaterial;
    FakeTracker* m_Tracker = nullptr;
    GameObject* m_Object = nullptr;

    void SetUp() override
    {
        EconomyTest::SetUp();
        // The state does not loop, so its normalized time can rest at 1 when the bridge is
        // finished instead of wrapping to the start.
        m_Content.Write("assets/Anim/Bridge.json",
                        R"({"type": "AnimatorController", "m_DefaultState": "Construct",
            "m_States": [{"m_Name": "Construct", "m_Loop": false}]})");
        m_Content.Write("templates/FX/Done.json", R"({"name": "Done"})");
    }

    // A new run of the game with one revivable of kind T at _At; _Setup fills its fields (the
    // object is m_Object) before it wakes.
    template <class T>
    T* LaunchWith(glm::vec3 _At, const std::function<void(T&)>& _Setup = {}, int _Asked = 10)
    {
        // Assigned inside the launch callback, which captures it by reference. The pointer
        // returned is good until this run ends; after Quit a test has to take the one from the
        // next launch.
        T* revivable = nullptr;
        Launch(
            [&]
            {
                auto* circles = Add<CircleManager>("CircleManager");
                circles->m_Look.m_CircleMaterial = &m_DiscMaterial;
                circles->m_Look.m_BorderMaterial = &m_WallMaterial;
                m_Tracker = Add<FakeTracker>("Tracker");
                GameObject* bubble = Create("Bubble");
                bubble->AddComponent<Circle>()->Init(false, false);
                bubble->GetComponent<Circle>()->SetRadius(5.f);
                m_Object = Create("Object");
                m_Object->SetPosition(_At);
                revivable = m_Object->template AddComponent<T>();
                revivable->m_ReviveTransfosContainer = Create("Revived", m_Object);
                // The type of revivable depends on T, so the template keyword is needed here for
                // the compiler to read the angle bracket as a template argument list.
                revivable->m_ReviveTransfosContainer->template AddComponent<RecordingLook>();
                // Decided at compile time, so kinds that do not derive from Revivable_Repairable
                // need not have the repair container at all.
                if constexpr (std::is_base_of_v<Revivable_Repairable, T>)
                {
                    revivable->m_RepairTransfosContainer = Create("Repaired", m_Object);
                    revivable->m_RepairTransfosContainer->template AddComponent<RecordingLook>();
                }
                GameObject* zone = Create("Zone", m_Object);
                auto* need = zone->AddComponent<NeedCurrency>();
                need->m_Needs.push_back({Stone(), _Asked});
                revivable->m_NeedCurrency = need;
                // Runs last, when the containers and the zone are in place, so a test can replace
                // them; the exploitable test takes its zone away here. The default is an empty
                // std::function, and calling that would throw.
                if (_Setup)
                    _Setup(*revivable);
            });
        return revivable;
    }
    // Looked up by name on each call, so it follows m_Object to the current run.
    NeedCurrency& Need() const { return *m_Object->FindChild("Zone")->GetComponent<NeedCurrency>(); }
    void Pay(int _Amount)
    {
        // One piece stands for the whole payment, since the amount is passed apart from it:
        // Pay(10) creates a single object, not ten.
        Currency* piece = Currency::Create(Stone(), {0.f, 1.f, 0.f});
        piece->SetPassive();
        Need().GiveCurrency(piece, _Amount);
    }
    Calls& Repaired() const
    {
        return m_Object->FindChild("Repaired")->GetComponent<RecordingLook>()->m_Calls;
    }
    GameObject* Rock(const std::string& _Name, glm::vec3 _At)
    {
        // The rock becomes a child of m_Object, so this can be called from a launch callback once
        // the object of that run exists.
        GameObject* rock = m_Scene->CreateObject(_Name, m_Object);
        rock->SetPosition(_At);
        return rock;
    }
};

// --- Repairable --------------------------------------------------------------------------------

TEST_F(RepairTest, TheZoneTakesPaymentOnlyWhileRevivedAndNotRepaired)
{
    // The four combinations of cover and save. The zone is open in one of them, revived and not
    // yet repaired; a saved repair holds even where the object is dead, as the last row shows.
    struct Case
    {
        const char* name;
        glm::vec3 at;
        int saved;
        bool enabled, repaired;
    } cases[] = {
        {"dead, nothing saved", c_Outside, 0, false, false},
        {"revived, nothing saved", c_Covered, 0, true, false},
        {"revived, repaired before", c_Covered, 1, false, true},
        {"dead, repaired before", c_Outside, 1, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // This first run exists just to put the value into the save; the run launched after Quit
        // then loads it as a returning game would.
        Launch();
        Save().SetObjectState("Repairable", c.at, c.saved);
        Quit();
        auto* repairable = LaunchWith<Revivable_Repairable>(c.at);
        Step();
        EXPECT_EQ(Need().IsEnabled(), c.enabled);
        EXPECT_EQ(repairable->IsRepaired(), c.repaired);
        if (c.repaired)
        {
            // Each also passes on an empty list, so the check that something was played is needed
            // beside it.
            EXPECT_THAT(Repaired(),
                        testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each("play at once")));
        }
        else
        {
            EXPECT_THAT(Repaired(), testing::IsEmpty());
        }
        nlohmann::json entry;
        repairable->WriteState(entry);
        EXPECT_EQ(entry["repaired"], c.repaired);
        EXPECT_STREQ(repairable->GetStateKind(), "Revivable_Repairable");
    }
}

TEST_F(RepairTest, TheLastPaymentRepairsForGoodAndTracksIt)
{
    auto* repairable = LaunchWith<Revivable_Repairable>(c_Covered,
                                                        [](Revivable_Repairable& _R)
                                                        {
                                                            _R.m_NeedToTrack = true;
                                                            _R.m_TrackingKey = "Repair_Pump";
                                                        });
    Step();
    // 6 of the 10 stones leave 4 to pay, so the repair must wait for the second payment.
    Pay(6);
    EXPECT_FALSE(repairable->IsRepaired());
    Pay(4);
    EXPECT_TRUE(repairable->IsRepaired());
    EXPECT_FALSE(Need().IsEnabled());
    // A repair made during play is animated, unlike the "play at once" of a loaded one.
    EXPECT_EQ(Repaired(), Calls({"play"}));
    EXPECT_EQ(m_Tracker->m_Events, std::vector<std::string>({"Repair_Pump"}));
    // Read before Quit: the repair is in the save as soon as it is paid.
    EXPECT_EQ(Save().GetObjectState("Repairable", c_Covered), 1);
    Quit();

    // Launched without the tracking fields and without a payment, so the repaired state can come
    // from nowhere but the save.
    repairable = LaunchWith<Revivable_Repairable>(c_Covered);
    Step();
    EXPECT_TRUE(repairable->IsRepaired());
    EXPECT_FALSE(Need().IsEnabled());
}

TEST_F(RepairTest, TheStateDumpListsTheRepairableAndItsZoneAsItsOwn)
{
    // The model is created in the callback because m_Object has to exist as its parent.
    LaunchWith<Revivable_Bridge>(c_Covered, [&](Revivable_Bridge& _B)
                                 { _B.m_Animator = Create("Model", m_Object)->AddComponent<Animator>(); });
    Step();
    Pay(10);
    std::map<std::string, nlohmann::json> byKind;
    const nlohmann::json dump = DumpState();
    // A later entry of the same kind would replace an earlier one; the scene holds one bridge and
    // one zone, so nothing is lost here.
    for (const nlohmann::json& entry : dump["objects"])
        byKind[entry["kind"]] = entry;
    ASSERT_EQ(byKind.count("Revivable_Bridge"), 1u);
    const nlohmann::json& bridge = byKind["Revivable_Bridge"];
    EXPECT_EQ(bridge["name"], "Object");
    EXPECT_EQ(bridge["revived"], true);
    EXPECT_EQ(bridge["temporary"], false);
    EXPECT_EQ(bridge["repaired"], true);
    // The zone names the revivable it belongs to as its owner, not its own object "Zone".
    EXPECT_EQ(byKind["NeedCurrency"]["owner"], "Object");
}

// The last instalment reached the save file but the repair written after it did not (the store can
// fall between the two): the paid need repairs the object on load rather than leaving it stuck.
TEST_F(RepairTest, AFullyPaidNeedCompletesItsObjectOnLoad)
{
    // The launch is wrapped in a function because each row needs a different template argument for
    // LaunchWith.
    struct Case
    {
        const char* name;
        std::function<bool()> launch; // true once the second stage shows
        const char* key;
    } cases[] = {
        {"repairable", [&] { return LaunchWith<Revivable_Repairable>(c_Covered)->IsRepaired(); },
         "Repairable"},
        {"exploitable", [&] { return LaunchWith<Revivable_Exploitable>(c_Covered)->IsExploited(); },
         "Exploitable"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Launch();
        // Both kinds are saved as unfinished while the zone's need is saved as 10 of 10, the state
        // left behind when the second write is lost. The zone is stored under c_Covered too, as it
        // sits on its object.
        Save().SetObjectState("Repairable", c_Covered, 0);
        Save().SetObjectState("Exploitable", c_Covered, 0);
        Save().SetObjectState("Zone_NeedCurrency_0", c_Covered, 10);
        Quit();
        c.launch();
        Step();
        // The base class shared by both kinds lets one check serve each row.
        auto* revivable = m_Object->GetComponent<Revivable_Payable>();
        nlohmann::json entry;
        revivable->WriteState(entry);
        // The kinds name their flag differently; value() gives false for the key an entry does not
        // have, so either flag will do.
        EXPECT_TRUE(entry.value("repaired", false) || entry.value("exploited", false)) << entry.dump();
        EXPECT_FALSE(Need().IsEnabled());
        EXPECT_EQ(Save().GetObjectState(c.key, c_Covered), 1);
    }
}

// --- Bridge ------------------------------------------------------------------------------------

class BridgeTest : public RepairTest
{
protected:
    Animator* m_Animator = nullptr;
    NavMeshObstacle* m_Blocker = nullptr;

    // Builds the level within the same callback as the bridge, so the surface, walkway and blocker
    // are there before the objects wake.
    Revivable_Bridge* LaunchBridge()
    {
        return LaunchWith<Revivable_Bridge>(
            c_Covered,
            [&](Revivable_Bridge& _B)
            {
                // A walkway along x with the bridge's blocker across it.
                auto* surface = Add<NavMeshSurface>("Level");
                GameObject* walkway = Create("Walkway", surface->GetGameObject());
                // The box is 1 high, so a centre at -0.5 puts its top at height 0, where the path
                // queries start and end. It reaches from -10 to 10 along x.
                walkway->SetPosition({0, -0.5f, 0});
                walkway->AddComponent<MeshFilter>()->SetMesh(
                    std::make_shared<Mesh>(MakeBox({20, 1, 3}, glm::vec4(1.f))));
                walkway->AddComponent<NavMeshWalkable>();
                GameObject* model = Create("Model", m_Object);
                m_Animator = model->AddComponent<Animator>();
                m_Animator->m_Controller = Content::Load<AnimatorController>("Anim/Bridge");
                m_Blocker = Create("Blocker", surface->GetGameObject())->AddComponent<NavMeshObstacle>();
                m_Blocker->GetGameObject()->SetPosition({2, 1, 0});
                // At 4 units along z the blocker overhangs the 3-unit walkway on both sides,
                // leaving no way round it.
                m_Blocker->m_Size = {0.5f, 2, 4};
                _B.m_Animator = m_Animator;
                _B.m_Blocker = m_Blocker;
                _B.m_LeftPart = Create("LeftPart", m_Object);
                _B.m_CompletionFX = Template("FX/Done");
            });
    }
    // Asks for a path from one side of the blocker at x = 2 to the other. A failed query becomes
    // Invalid, so it cannot pass for a partial or a complete path.
    static NavPathStatus Across()
    {
        NavResult<NavPath> path = Navigation::FindPath({-6, 0, 0}, {8, 0, 0});
        return path ? path->status : NavPathStatus::Invalid;
    }
};

TEST_F(BridgeTest, BuildsWithThePaymentAndOpensTheWayWhenRepaired)
{
    auto* bridge = LaunchBridge();
    Step();
    // The animator stands still by itself: its time is set from the share paid, not by the clock.
    // With 3 of 10 stones paid it stands at 0.3, and the rest brings it to 1.
    EXPECT_EQ(m_Animator->GetSpeed(), 0.f);
    EXPECT_EQ(bridge->m_LeftPart->GetLocalScale(), glm::vec3(0.f));
    EXPECT_EQ(Across(), NavPathStatus::Partial);
    Pay(3);
    Step();
    EXPECT_FLOAT_EQ(m_Animator->GetNormalizedTime(), 0.3f);

    Pay(7);
    Step();
    EXPECT_TRUE(bridge->IsRepaired());
    EXPECT_EQ(m_Animator->GetNormalizedTime(), 1.f);
    EXPECT_EQ(Across(), NavPathStatus::Complete);
    EXPECT_EQ(CountObjects("Done"), 1);
}

TEST_F(BridgeTest, ARepairedBridgeLoadsFinishedWithoutItsCompletionEffect)
{
    auto* bridge = LaunchBridge();
    Step();
    Pay(10);
    Step();
    Quit();

    bridge = LaunchBridge();
    // More than one frame, so an effect started late would show up in the count as well.
    Step(3);
    EXPECT_TRUE(bridge->IsRepaired());
    EXPECT_EQ(m_Animator->GetNormalizedTime(), 1.f);
    EXPECT_FALSE(m_Blocker->IsEnabled());
    EXPECT_EQ(Across(), NavPathStatus::Complete);
    EXPECT_EQ(CountObjects("Done"), 0);
}

// --- Barrage -----------------------------------------------------------------------------------

class BarrageTest : public RepairTest
{
protected:
    // The rocks that leave during the payment, and those held back until it is complete.
    std::vector<GameObject*> m_Rocks, m_LastRocks;
    NavMeshObstacle* m_Blocker = nullptr;

    Revivable_Barrage* LaunchBarrage(int _Rocks, int _Asked = 10)
    {
        return LaunchWith<Revivable_Barrage>(
            c_Covered,
            [&](Revivable_Barrage& _B)
            {
                // A test may launch several times, and the pointers from the run before belong to
                // a scene that is gone.
                m_Rocks.clear();
                m_LastRocks.clear();
                for (int i = 0; i < _Rocks; ++i)
                    m_Rocks.push_back(Rock("Rock" + std::to_string(i), {2.f + float(i), 0.f, 0.f}));
                for (int i = 0; i < 2; ++i)
                    m_LastRocks.push_back(Rock("Last" + std::to_string(i), {2.f, 0.f, 1.f + float(i)}));
                _B.m_ToRemoveWhileSending.assign(m_Rocks.begin(), m_Rocks.end());
                _B.m_LastRockToRemove.assign(m_LastRocks.begin(), m_LastRocks.end());
                // A rock takes 0.5 s to leave, and the last ones start 0.25 s apart; the step
                // counts in the timing test rest on these two values.
                _B.m_MoveDuration = 0.5f;
                _B.m_DelayBetweenLastRocksToRemove = 0.25f;
                m_Blocker = Create("Blocker", m_Object)->AddComponent<NavMeshObstacle>();
                _B.m_Blocker = m_Blocker;
            },
            _Asked);
    }
    // Rocks that have started to leave (shrunk).
    static int Leaving(const std::vector<GameObject*>& _Rocks)
    {
        int n = 0;
        // The comparison adds 1 or 0. Rocks that have finished are at scale 0, so they go on being
        // counted.
        for (GameObject* rock : _Rocks)
            n += rock->GetLocalScale().x < 1.f;
        return n;
    }
};

TEST_F(BarrageTest, RocksLeaveAtTheirShareOfThePayment)
{
    // With n rocks a share is 1 / (n + 1) of the price, which keeps the final share for the last
    // rocks. Four rocks and 10 asked give shares of 2 stones: paid totals of 1, 2, 4, 6, 8 and 9
    // release 0, 1, 2, 3, 4 and 4 rocks. No row pays the full price.
    struct Case
    {
        int rocks, asked;
        std::vector<int> payments;
        std::vector<int> leavingAfterEach;
    } cases[] = {
        {4, 10, {1, 1, 2, 2, 2, 1}, {0, 1, 2, 3, 4, 4}}, // at 0.2, 0.4, 0.6 and 0.8
        {0, 10, {5, 4}, {0, 0}},                         // a step of 1: nothing leaves while paying
        {5, 30, {20, 5}, {4, 5}},                        // 25 of 30 is exactly the fifth share
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rocks << " rocks, " << c.asked << " asked");
        LaunchBarrage(c.rocks, c.asked);
        Step();
        for (size_t i = 0; i < c.payments.size(); ++i)
        {
            // A single payment can pass several shares: 20 of 30 with five rocks is four shares of
            // 5, so four rocks have to start within the steps below.
            Pay(c.payments[i]);
            Step(6); // at most one rock starts a frame
            EXPECT_EQ(Leaving(m_Rocks), c.leavingAfterEach[i]) << "after payment " << i;
        }
    }
}

TEST_F(BarrageTest, TheLastRocksLeaveOneAfterAnotherThenTheWayOpens)
{
    auto* barrage = LaunchBarrage(1);
    Step();
    Pay(10);
    Step(1, 0.1f);
    // The repair counts as done with the payment, while the way stays blocked until the last rocks
    // have gone.
    EXPECT_TRUE(barrage->IsRepaired());
    EXPECT_EQ(Leaving(m_LastRocks), 1);
    EXPECT_TRUE(m_Blocker->IsEnabled());
    // 0.4 s have now passed, beyond the 0.25 s delay, so the second rock has started but not
    // finished.
    Step(3, 0.1f);
    EXPECT_EQ(Leaving(m_LastRocks), 2);
    EXPECT_TRUE(m_Blocker->IsEnabled());
    // 1.4 s in total, well past the 0.75 s that the delay and the second rock's move add up to.
    Step(10, 0.1f);
    EXPECT_FALSE(m_Blocker->IsEnabled());
    EXPECT_FALSE(m_Rocks[0]->IsActiveSelf());
    // A leaving rock rises by 3 units, here from height 0, while it shrinks to nothing.
    EXPECT_NEAR(m_LastRocks[0]->GetPosition().y, 3.f, 1e-4f);
    EXPECT_EQ(m_LastRocks[0]->GetLocalScale(), glm::vec3(0.f));
}

TEST_F(BarrageTest, ALoadedBarrageShowsWhatWasPaidAtOnce)
{
    LaunchBarrage(4);
    Step();
    Pay(5); // two shares
    Quit();

    LaunchBarrage(4);
    // One step is enough for both rocks: what was paid before is put in its final pose on load,
    // without the wait of a frame per rock.
    Step();
    EXPECT_EQ(Leaving(m_Rocks), 2);
    EXPECT_EQ(m_Rocks[1]->GetLocalScale(), glm::vec3(0.f)); // gone, not on their way
    EXPECT_NEAR(m_Rocks[1]->GetPosition().y, 3.f, 1e-4f);
    // 5 + 5 completes the price; the steps let the remaining rocks get on their way before the run
    // ends.
    Pay(5);
    Step(30);
    Quit();

    auto* barrage = LaunchBarrage(4);
    Step();
    EXPECT_TRUE(barrage->IsRepaired());
    EXPECT_FALSE(m_Blocker->IsEnabled());
    EXPECT_EQ(m_LastRocks[1]->GetLocalScale(), glm::vec3(0.f));
    EXPECT_NEAR(m_LastRocks[1]->GetPosition().y, 3.f, 1e-4f);
}

// --- Exploitable -------------------------------------------------------------------------------

TEST_F(RepairTest, AnExploitableUnlocksItsExtractorByPaymentOrFromTheSave)
{
    FakeExtractor* extractor = nullptr;
    auto withExtractor = [&](Revivable_Exploitable& _E)
    {
        // Each launch makes a new extractor, and the captured pointer is moved on to it.
        extractor = Create("Extractor", m_Object)->AddComponent<FakeExtractor>();
        _E.m_Extractor = extractor;
    };
    auto* site = LaunchWith<Revivable_Exploitable>(c_Covered, withExtractor);
    Step();
    // The extractor's object is kept inactive until the site is exploited.
    EXPECT_FALSE(extractor->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(Need().IsEnabled());
    Pay(10);
    EXPECT_TRUE(site->IsExploited());
    EXPECT_TRUE(extractor->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(extractor->m_Unlocks, std::vector<bool>({false}));
    nlohmann::json entry;
    site->WriteState(entry);
    EXPECT_EQ(entry["exploited"], true);
    Quit();

    // Without a zone: the saved state still shows it unlocked, at once.
    site = LaunchWith<Revivable_Exploitable>(c_Covered,
                                             [&](Revivable_Exploitable& _E)
                                             {
                                                 withExtractor(_E);
                                                 // The callback runs after LaunchWith has set the
                                                 // zone, so this takes it away again. The unlocked
                                                 // state then has to come from the save alone.
                                                 _E.m_NeedCurrency = nullptr;
                                             });
    Step();
    EXPECT_TRUE(site->IsExploited());
    EXPECT_TRUE(extractor->GetGameObject()->IsActiveSelf());
    EXPECT_THAT(extractor->m_Unlocks, testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each(true)));
}
