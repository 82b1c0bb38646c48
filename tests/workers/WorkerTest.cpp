/*
 * Drives rescued workers through whole runs of a small level built in code, advancing it frame by
 * frame and reading back states, carried pieces and the save. A worker outside a bubble needs
 * help; once revived it walks to its house and waits for the repair, then loops between its rock
 * and the house tray, or waits with its piece when the tray is full. House repair and tray
 * contents are saved by key and position, so a test can prepare them in one run, quit, and find
 * them in the next. Time away is simulated by shifting the wall clock between those two runs.
 * Further tests cover refused content, unreachable ground and the walking figures of the ending.
 */
#include "production/GrindFixture.h"

#include "economy/CurrencyZone_Pickable.h"
#include "economy/NeedCurrency.h"
#include "goals/Level.h"
#include "oxygen/CircleManager.h"
#include "platform/content/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/WallClock.h"
#include "platform/nav/NavComponents.h"
#include "platform/render/Primitives.h"
#include "platform/render/scene/MaterialAsset.h"
#include "platform/render/scene/MeshFilter.h"
#include "workers/Revivable_Worker.h"
#include "workers/Revivable_WorkerHouse.h"
#include "workers/WorkerEnding.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <chrono>

using namespace Engine;
using namespace std::chrono_literals;
using State = Revivable_Worker::State;

// A level on flat ground: a bubble of radius 5 at the origin, a worker house there with a one-stone
// need and a tray of slots at (2, 0, 0), the worker's rock at (8, 0, 0), and the worker.
// The HUD's rescued-worker counter, as the level drives it.
struct WorkerCounter : Component, IWorkerHud
{
    bool m_Shown = false;
    // Starts at a pair no level would send, so 0 of 1 can be told from a counter that was not set.
    std::pair<int, int> m_Count{-1, -1};
    // Keeps every pulse in order, so a rescue announced twice shows as two entries.
    std::vector<glm::vec4> m_Pulses;
    void EnableWorkerCounter(bool _Enable) override { m_Shown = _Enable; }
    void SetWorkerCount(int _Count, int _Total) override { m_Count = {_Count, _Total}; }
    void PlayWorkerPulse(const glm::vec4& _Color) override { m_Pulses.push_back(_Color); }
};

// LaunchLevel fills the pointers below anew. Tests that launch in a loop must read them again
// after each launch and keep no object from the run before.
class WorkerTest : public GrindTest
{
protected:
    const glm::vec3 c_Home{-3.f, 0.f, 0.f};     // inside the bubble: restored as rescued
    const glm::vec3 c_Stranded{-9.f, 0.f, 0.f}; // outside it
    // The circle manager is given the addresses of these, so they live in the fixture and not in
    // the function that builds the level.
    MaterialAsset m_DiscMaterial, m_WallMaterial;
    Level* m_Level = nullptr;
    WorkerCounter* m_Counter = nullptr;
    Revivable_WorkerHouse* m_House = nullptr;
    Revivable_Worker* m_Worker = nullptr;

    void TearDown() override
    {
        // The offset is shared by the whole process; left in place it would shift the date for the
        // tests that follow.
        WallClock::SetOffset(0s);
        GrindTest::TearDown();
    }

    void LaunchLevel(glm::vec3 _WorkerAt, int _Slots = 4)
    {
        Launch(
            [&]
            {
                auto* circles = Add<CircleManager>("CircleManager");
                circles->m_Look.m_CircleMaterial = &m_DiscMaterial;
                circles->m_Look.m_BorderMaterial = &m_WallMaterial;
                GameObject* level = Create("Level");
                level->AddComponent<NavMeshSurface>();
                GameObject* ground = Create("Ground", level);
                // The box is 0.2 high, so its centre lies 0.1 below zero to put the walkable top
                // at y = 0. At 40 wide it reaches 20 units from the origin each way.
                ground->SetPosition({0.f, -0.1f, 0.f});
                ground->AddComponent<MeshFilter>()->SetMesh(
                    std::make_shared<Mesh>(MakeBox({40.f, 0.2f, 40.f}, glm::vec4(1.f))));
                ground->AddComponent<NavMeshWalkable>();
                GameObject* bubble = Create("Bubble", level);
                bubble->AddComponent<Circle>()->Init(false, false);
                // With this radius c_Home (3 away) is inside, while c_Stranded (9 away) and the
                // rock (8 away) are outside.
                bubble->GetComponent<Circle>()->SetRadius(5.f);

                GameObject* house = Create("House", level);
                m_House = house->AddComponent<Revivable_WorkerHouse>();
                auto* need = Create("Need", house)->AddComponent<NeedCurrency>();
                // One stone is the whole price, so a single piece given to the need repairs the
                // house.
                need->m_Needs.push_back({Stone(), 1});
                m_House->m_NeedCurrency = need;
                GameObject* tray = Create("Tray", house);
                // The tray's saved quantity is looked up by this position. SavedPieces and the
                // offline test repeat the same coordinates, so all three must change together.
                tray->SetPosition({2.f, 0.f, 0.f});
                auto* zone = tray->AddComponent<CurrencyZone_Pickable>();
                zone->m_SaveKey = "Tray";
                zone->m_CurrencyType = Stone();
                // One child object per slot, so _Slots is the tray's capacity.
                for (int i = 0; i < _Slots; ++i)
                    zone->m_SpotTrs.push_back(Create(std::to_string(i), tray));
                m_House->m_CurrencyZone = zone;

                GameObject* rock = Instantiate(Template("Nodes/Rock"), level);
                rock->SetPosition({8.f, 0.f, 0.f});
                m_Node = rock->GetComponent<GrindCurrency>();

                GameObject* worker = Create("Worker", level);
                worker->SetPosition(_WorkerAt);
                m_Worker = worker->AddComponent<Revivable_Worker>();
                m_Worker->m_House = m_House;
                m_Worker->m_Grindable = m_Node;
                m_Worker->m_CurrencySpot = Create("Carry", worker);
                m_Worker->m_Speed = 4.f;
                // One second at the rock. Tests lean on it and on the speed when they choose how
                // long to wait: the 11 units from c_Home to the rock take under 3 seconds at speed
                // 4.
                m_Worker->m_CollectDuration = 1.f;
                m_Worker->m_BubbleRadius = 1.f;
                m_Counter = Create("Hud")->AddComponent<WorkerCounter>();
                m_Level = level->AddComponent<Level>();
            });
    }
    // A new run in which the house was repaired before.
    void LaunchRepaired(glm::vec3 _WorkerAt, int _Slots = 4)
    {
        // This first run has no level. It exists to write the repaired flag at the origin, where
        // the house will stand, and to store it on Quit.
        Launch();
        Save().SetObjectState(Revivable_WorkerHouse::c_SaveKey, glm::vec3(0.f), 1);
        Quit();
        // The level starts straight after the quit, far sooner than the 500 seconds that earn one
        // piece, so the tray begins empty.
        LaunchLevel(_WorkerAt, _Slots);
    }
    CurrencyZone& Zone() const { return *m_House->m_CurrencyZone.Get(); }
    int SavedPieces() { return Save().GetObjectCurrencyQuantity("Tray", {2.f, 0.f, 0.f}); }
    // Steps until the worker is in _State (at most _Seconds); the states passed on the way.
    std::vector<State> RunUntil(State _State, float _Seconds = 20.f)
    {
        std::vector<State> passed;
        for (int frame = 0; frame < int(_Seconds / c_Dt) && m_Worker->GetState() != _State; ++frame)
        {
            Step(1, c_Dt);
            // Repeats are folded: a state held for fifty frames in a row appears once, and one
            // that is left and entered again appears twice.
            if (passed.empty() || passed.back() != m_Worker->GetState())
                passed.push_back(m_Worker->GetState());
        }
        // A timeout fails the test but still returns the states passed, as an EXPECT doesn't leave
        // the function.
        EXPECT_EQ(m_Worker->GetState(), _State) << ToString(m_Worker->GetState());
        return passed;
    }
};

TEST_F(WorkerTest, EachRescueIsCountedOnceByTheLevel)
{
    struct Case
    {
        const char* name;
        glm::vec3 at;
        std::vector<std::pair<bool, bool>> revivals; // (_Revive, _Immediate) heard
        State state;                                 // once home
    } cases[] = {
        {"rescued live by a new bubble", c_Stranded, {{true, false}}, State::WAITING_REPAIRED},
        {"restored as rescued", c_Home, {{true, true}}, State::WAITING_REPAIRED},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LaunchLevel(c.at);
        // Attached before the first step, because a worker that starts inside the bubble is
        // revived during that step, with _Immediate true.
        RevivedLog log(*m_Worker);
        Step();
        EXPECT_EQ(m_Level->GetWorkerCount(), 1);
        if (c.at == c_Stranded)
        {
            EXPECT_EQ(m_Level->GetWorkerSavedCount(), 0);
            EXPECT_TRUE(m_Counter->m_Shown);
            EXPECT_EQ(m_Counter->m_Count, std::make_pair(0, 1));
            EXPECT_FALSE(m_Level->IsWorkerGoalValidated());
            EXPECT_EQ(m_Worker->GetState(), State::NEED_HELP);
            // Two bubbles reach it, one after the other.
            for (float radius : {2.f, 3.f})
            {
                GameObject* bubble = Create("Rescue");
                bubble->SetPosition(c_Stranded);
                bubble->AddComponent<Circle>()->Init(false, false);
                bubble->GetComponent<Circle>()->SetRadius(radius);
                Step(2);
            }
        }
        EXPECT_EQ(log.m_Events, c.revivals);
        EXPECT_EQ(m_Level->GetWorkerSavedCount(), 1);
        EXPECT_TRUE(m_Counter->m_Shown);
        EXPECT_EQ(m_Counter->m_Count, std::make_pair(1, 1));
        // Exactly one green pulse is expected in both cases, including the worker restored as
        // rescued.
        EXPECT_EQ(m_Counter->m_Pulses, std::vector<glm::vec4>{glm::vec4(0.f, 1.f, 0.f, 1.f)});
        EXPECT_TRUE(m_Level->IsWorkerGoalValidated());
        RunUntil(c.state);
        EXPECT_LT(HorizontalDistance(m_Worker->GetGameObject()->GetPosition(), m_House->GetWorkerTarget()),
                  0.5f);
        // Checked again after the walk: reaching the house must not count the worker a second
        // time.
        EXPECT_EQ(m_Level->GetWorkerSavedCount(), 1);
        nlohmann::json entry;
        m_Worker->WriteState(entry);
        EXPECT_EQ(entry["saved"], true);
        EXPECT_EQ(entry["state"], "WAITING_REPAIRED");
        EXPECT_STREQ(m_Worker->GetStateKind(), "Revivable_Worker");
    }
}

TEST_F(WorkerTest, AWorkerWaitsAtItsHouseUntilItIsRepaired)
{
    LaunchLevel(c_Home);
    // The house is 3 units away, under a second at speed 4, so most of these ten seconds are spent
    // waiting. The worker must not set off for the rock by itself.
    Step(int(10.f / c_Dt), c_Dt);
    EXPECT_EQ(m_Worker->GetState(), State::WAITING_REPAIRED);
    Currency* piece = Currency::Create(Stone(), {0.f, 1.f, 0.f});
    piece->SetPassive();
    // Pays the whole need. The house is repaired within this call, and the worker notices on the
    // next frame.
    m_House->m_NeedCurrency->GiveCurrency(piece, 1);
    EXPECT_TRUE(m_House->IsRepaired());
    Step();
    EXPECT_EQ(m_Worker->GetState(), State::GO_TO_EXPLOITABLE);
}

TEST_F(WorkerTest, AWorkerHarvestsItsNodeAndCarriesEachPieceIntoTheHouseZone)
{
    LaunchRepaired(c_Home);
    Step();
    const std::vector<State> toNode = RunUntil(State::COLLECT);
    // Exactly these two states: with the house repaired in an earlier run, the worker goes to the
    // rock without waiting for a repair.
    EXPECT_THAT(toNode, testing::ElementsAre(State::GO_TO_EXPLOITABLE, State::COLLECT));
    EXPECT_LT(HorizontalDistance(m_Worker->GetGameObject()->GetPosition(), m_Node->GetGrindPosition()), 1.5f)
        << "at the rock, beside its blocker";

    // Harvesting takes 1 second, so 1.5 leaves a margin while still catching a worker that stays
    // at the rock.
    RunUntil(State::RETURN_TO_WORKER_HOUSE, 1.5f);
    Currency* carried = m_Worker->GetCarriedCurrency();
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->m_CurrencyData, Stone());
    // The piece hangs under the carry spot, which is a child of the worker, and so moves along
    // with it.
    EXPECT_EQ(carried->GetGameObject()->GetParent(), m_Worker->m_CurrencySpot.Get());

    // Leaving for the rock again means the hand-over is done: the piece is out of the worker's
    // hands, in a slot and already in the save, without a quit.
    RunUntil(State::GO_TO_EXPLOITABLE);
    EXPECT_EQ(m_Worker->GetCarriedCurrency(), nullptr);
    EXPECT_EQ(Zone().GetNbSpotTaken(), 1);
    EXPECT_EQ(SavedPieces(), 1);
    // And again: the second piece takes the next slot.
    RunUntil(State::RETURN_TO_WORKER_HOUSE);
    RunUntil(State::GO_TO_EXPLOITABLE);
    EXPECT_EQ(SavedPieces(), 2);
    nlohmann::json entry;
    m_House->WriteState(entry);
    EXPECT_EQ(entry["pieces"], 2);
    EXPECT_EQ(entry["repaired"], true);
}

// The zone filled up while the worker was on its way back: it keeps its piece, nothing floats, and it
// hands the piece over as soon as a slot is picked free.
TEST_F(WorkerTest, AWorkerFindingTheZoneFullWaitsWithItsPieceUntilASlotFrees)
{
    LaunchRepaired(c_Home, 2);
    Step();
    RunUntil(State::RETURN_TO_WORKER_HOUSE);
    // Both slots are taken while the worker is still walking, after it had set out with room in
    // the tray.
    Zone().FillSlot(2);
    ASSERT_FALSE(m_House->CanAddCurrency());
    RunUntil(State::WAITING_FULL);
    // Three more seconds in the full state show that the worker neither drops its piece nor walks
    // off to fetch another.
    Step(int(3.f / c_Dt), c_Dt);
    EXPECT_EQ(m_Worker->GetState(), State::WAITING_FULL);
    Currency* carried = m_Worker->GetCarriedCurrency();
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->GetGameObject()->GetParent(), m_Worker->m_CurrencySpot.Get());
    EXPECT_EQ(SavedPieces(), 2);

    Currency* lying = Zone().GetDropSpots()[0].m_Currency.Get();
    ASSERT_NE(lying, nullptr);
    // Picking up one lying piece frees its slot and lowers the saved count at once, from 2 to 1.
    lying->Collect();
    EXPECT_EQ(SavedPieces(), 1);
    Step();
    EXPECT_EQ(m_Worker->GetCarriedCurrency(), nullptr);
    // The very piece that was carried now hangs under the tray, so it was handed over and not
    // replaced by a new one.
    EXPECT_EQ(carried->GetGameObject()->GetParent(), Zone().GetGameObject());
    EXPECT_EQ(SavedPieces(), 2);
    EXPECT_EQ(m_Worker->GetState(), State::WAITING_FULL) << "its piece took the last slot";
}

TEST_F(WorkerTest, OfflineEarningsCountTheWholeTimeAwayUpToTheFreeSlots)
{
    struct Case
    {
        std::chrono::seconds away;
        int free, earned;
    } cases[] = {
        {1h, 10, 7},       // ⌊3600 ÷ 500⌋
        {5h, 10, 10},      // capped
        {25h, 100, 100},   // a whole day counts, not only the hour past it
        {499s, 10, 0},     // not yet one piece
        {-3h, 10, 0},      // a clock set back earns nothing
        {1h, 0, 0},        // a full zone
        {24h * 365, 4, 4}, // a year, still capped
    };
    for (const Case& c : cases)
        EXPECT_EQ(Revivable_WorkerHouse::GetEarnings(c.away, c.free), c.earned)
            << c.away.count() << " s, " << c.free << " free";
}

TEST_F(WorkerTest, ARepairedHouseFillsItsZoneOnLoadWithWhatWasEarnedWhileClosed)
{
    struct Case
    {
        const char* name;
        bool repaired;
        std::chrono::seconds away;
        int pieces;
    } cases[] = {
        {"repaired, an hour away", true, 1h, 6}, // one piece lay there already; 7 earned, 5 fit
        {"repaired, twenty minutes away", true, 20min, 1 + 2},
        {"repaired, clock set back", true, -2h, 1},
        {"not repaired", false, 5h, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Undoes the shift of the case before, so that the date stored on Quit is the real one and
        // the time away is this case's offset alone.
        WallClock::SetOffset(0s);
        Launch();
        Save().SetObjectState(Revivable_WorkerHouse::c_SaveKey, glm::vec3(0.f), c.repaired);
        Save().SaveObjectCurrencyQuantity("Tray", {2.f, 0.f, 0.f}, 1);
        Quit(); // stores the date of now
        // Set after the date was stored and before the level loads: the gap between the two is the
        // time away.
        WallClock::SetOffset(c.away);
        // The worker starts out of reach of the bubble, so it delivers nothing and the tray holds
        // only the old piece and the earnings.
        LaunchLevel(c_Stranded, 6);
        Step();
        EXPECT_EQ(Zone().GetNbSpotTaken(), c.pieces);
        EXPECT_EQ(SavedPieces(), c.pieces);
    }
}

TEST_F(WorkerTest, ContentMayNotMakeAWorkerTemporaryRevivable)
{
    // The house, its need, the tray and the rock are all supplied, so the flag on the worker is
    // what the load has to object to.
    m_Content.Write("templates/Workers/Bad.json", R"({"name": "Camp", "children": [
        {"name": "House", "components": [{"type": "Revivable_WorkerHouse", "m_NeedCurrency": "House/Need",
           "m_CurrencyZone": "House/Tray"}],
         "children": [{"name": "Need", "components": [{"type": "NeedCurrency"}]},
                      {"name": "Tray", "components": [{"type": "CurrencyZone_Pickable", "m_SaveKey": "Tray",
                         "m_CurrencyType": "Currencies/Stone"}]}]},
        {"template": "Nodes/Rock", "name": "Rock"},
        {"name": "Worker", "components": [{"type": "Revivable_Worker", "m_House": "House", "m_Grindable": "Rock",
           "m_IsTemporaryRevivable": true}]}]})");
    try
    {
        Content::LoadTemplate("Workers/Bad");
        ADD_FAILURE() << "loaded";
    }
    catch (const ContentError& _Error)
    {
        // The message leads from the file through the object's path in the template to the
        // component and its field.
        EXPECT_THAT(_Error.what(),
                    testing::HasSubstr("templates/Workers/Bad.json: Camp/Worker: Revivable_Worker: "
                                       "m_IsTemporaryRevivable"));
    }
}

TEST_F(WorkerTest, AnInvalidPathIsLoggedAndAskedAgainNextFrame)
{
    const glm::vec3 lost{40.f, 0.f, 0.f}; // 20 off the ground's edge: no mesh within reach of its start
    LaunchLevel(lost);
    Step();
    // Revived directly, as no bubble reaches this spot. The worker then wants to go home but has
    // no mesh to start from.
    m_Worker->Revive(false);
    // Opened after the revival, so the errors counted below come from the frames that follow.
    Log::Capture log;
    Step(int(1.5f / c_Dt), c_Dt);
    // A failed path doesn't end the walk: the worker keeps its goal and its place, and asks again.
    EXPECT_EQ(m_Worker->GetState(), State::GO_TO_HOUSE);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Invalid path found, recompute next frame"));
    EXPECT_GT(log.Count(LogLevel::Error), 1) << "asked again each frame";
    EXPECT_EQ(m_Worker->GetGameObject()->GetPosition(), lost);
}

TEST_F(WorkerTest, EndingFiguresWalkToTheirDistanceFromTheShipAndCheerFacingBack)
{
    Launch();
    const glm::vec3 ship{0.f, 0.f, 10.f};
    std::vector<WorkerEnding*> figures;
    for (float x : {-6.f, 0.f, 6.f})
    {
        GameObject* figure = Create("Figure");
        figure->SetPosition({x, 0.f, -15.f});
        figures.push_back(figure->AddComponent<WorkerEnding>());
        figures.back()->m_SpaceshipDistance = 4.f;
        figures.back()->Init(ship, Stone());
    }
    // The outer figures start about 25.7 units from the ship and stop at 4, so they have nearly 22
    // to walk. Twelve seconds must cover that.
    Step(int(12.f / c_Dt), c_Dt);
    for (WorkerEnding* figure : figures)
    {
        EXPECT_EQ(figure->GetState(), WorkerEnding::State::HAPPY_STANCE);
        EXPECT_NEAR(glm::length(ship - figure->GetGameObject()->GetPosition()), 4.f, 1e-3f);
        const glm::vec3 facing = figure->GetGameObject()->GetRotation() * glm::vec3(0.f, 0.f, 1.f);
        // Forward is +z, so -1 means facing straight back along z. An outer figure that merely
        // turned round on its slanted path would give about -0.97 and fail.
        EXPECT_NEAR(facing.z, -1.f, 1e-3f);
    }
}
