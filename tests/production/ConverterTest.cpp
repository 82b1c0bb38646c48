/*
 * Runs a converter through its whole life: locked or repaired, fed from two input trays,
 * swallowing the inputs, waiting out the production time and filling the output tray. A test calls
 * LaunchConverter to build a new run, then Repaired and Drop to supply it, and counts frames of
 * 0.1 s against the flight and production times. Trays shows what lies in the slots and SavedTrays
 * what the save holds; the two differ while a conversion runs, and several tests rest on that
 * difference. Repair and save states are keyed by place, so the machine's position links one run
 * to the next.
 */
#include "economy/EconomyFixture.h"

#include "economy/CurrencyZone_Dropable.h"
#include "economy/CurrencyZone_Pickable.h"
#include "economy/NeedCurrency.h"
#include "oxygen/Circle.h"
#include "oxygen/CircleManager.h"
#include "platform/render/scene/MaterialAsset.h"
#include "production/Converter.h"
#include "production/ProductionSpeed.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

using namespace Engine;

// A converter turning 2 stones and 1 fuel into a crystal in 2 s, at (2, 0, 0) under a bubble (or
// at (20, 0, 0), outside it). Its repair asks 3 stones; the stone tray has 3 slots, the fuel tray 2,
// the output tray 2. Pieces fly into a tray in 1 s, into the machine in 0.5 s.
class ConverterTest : public EconomyTest
{
protected:
    // Lies 2 from the bubble's centre, within its radius of 5. The save entries of the machine are
    // written for this same place.
    const glm::vec3 c_Covered{2.f, 0.f, 0.f};
    static constexpr float c_Dt = 0.1f;
    // Held by the fixture because the circle manager's look keeps only their addresses, run after
    // run.
    MaterialAsset m_DiscMaterial, m_WallMaterial;
    // These five are set anew by every LaunchConverter, so a copy kept from before a relaunch
    // points into the previous run.
    Converter* m_Converter = nullptr;
    CurrencyZone_Dropable* m_Stones = nullptr;
    CurrencyZone_Dropable* m_Fuel = nullptr;
    CurrencyZone_Pickable* m_Output = nullptr;
    ProductionSpeed* m_Speed = nullptr;

    // Builds a tray with one child object per slot, 0.5 apart along x, and hands the slots to the
    // zone in that order. _At is relative to _Parent.
    template <class T>
    T* Zone(const std::string& _Name, GameObject* _Parent, glm::vec3 _At, int _Slots,
            const CurrencyData* _Type)
    {
        GameObject* tray = Create(_Name, _Parent);
        tray->SetLocalPosition(_At);
        auto* zone = tray->AddComponent<T>();
        for (int i = 0; i < _Slots; ++i)
        {
            GameObject* slot = Create(std::to_string(i), tray);
            slot->SetLocalPosition({0.5f * float(i), 0.f, 0.f});
            zone->m_SpotTrs.emplace_back(slot);
        }
        // The tray's name doubles as its save key; SavedTrays looks the tray up by the same
        // string.
        zone->m_SaveKey = _Name;
        zone->m_CurrencyType = _Type;
        return zone;
    }

    // A new run of the game; _Setup changes the converter's fields before it wakes.
    Converter* LaunchConverter(glm::vec3 _At = {2.f, 0.f, 0.f},
                               const std::function<void(Converter&)>& _Setup = {})
    {
        // Everything is built inside the callback, fields included, so the converter wakes with
        // its trays, needs and repair already linked.
        Launch(
            [&]
            {
                auto* circles = Add<CircleManager>("CircleManager");
                circles->m_Look.m_CircleMaterial = &m_DiscMaterial;
                circles->m_Look.m_BorderMaterial = &m_WallMaterial;
                m_Speed = Add<ProductionSpeed>("ProductionSpeed");
                GameObject* bubble = Create("Bubble");
                bubble->AddComponent<Circle>()->Init(false, false);
                // Covers a machine at x = 2 and leaves one at x = 20 outside, which is how the
                // "dead" case gets its converter.
                bubble->GetComponent<Circle>()->SetRadius(5.f);

                GameObject* machine = Create("Converter");
                machine->SetPosition(_At);
                m_Converter = machine->AddComponent<Converter>();
                auto* repair = Create("Repair", machine)->AddComponent<NeedCurrency>();
                repair->m_Needs.push_back({Stone(), 3});
                m_Converter->m_NeedCurrency = repair;
                m_Stones = Zone<CurrencyZone_Dropable>("StoneTray", machine, {1, 0, 2}, 3, Stone());
                m_Stones->m_AllowedCurrency = Stone();
                m_Fuel = Zone<CurrencyZone_Dropable>("FuelTray", machine, {1, 0, -2}, 2, Fuel());
                m_Fuel->m_AllowedCurrency = Fuel();
                m_Output = Zone<CurrencyZone_Pickable>("Output", machine, {-2, 0, 0}, 2, Crystal());
                // Stones are need 0 and fuel is need 1; the cases of refused content pick the need
                // to spoil by this index.
                m_Converter->m_Needs = {{Stone(), 2, m_Stones}, {Fuel(), 1, m_Fuel}};
                m_Converter->m_TargetCurrency = Crystal();
                m_Converter->m_TargetZone = m_Output;
                m_Converter->m_CurrencyContainer = Create("Display", machine);
                m_Converter->m_GenDuration = 2.f;
                m_Converter->m_ContainerRotSpeed = 90.f;
                // Comes last so that a test can override any field set above.
                if (_Setup)
                    _Setup(*m_Converter);
            });
        // The first frame runs here, so tests that add up time must count it: the display test
        // steps nine more to get ten.
        Step(1, c_Dt);
        return m_Converter;
    }
    NeedCurrency& Repair() const
    {
        return *m_Converter->GetGameObject()->FindChild("Repair")->GetComponent<NeedCurrency>();
    }
    // Pays the whole repair in one call, a single piece handed over with a count of 3. The effect
    // is immediate; no step is needed before the trays take pieces.
    void Repaired()
    {
        Currency* piece = Currency::Create(Stone(), {0.f, 1.f, 0.f});
        piece->SetPassive();
        Repair().GiveCurrency(piece, 3);
    }
    // Gives pieces of the tray's own currency one by one, so each takes a slot. They are only on
    // their way when this returns: a caller that needs them settled must let 1 s pass. _Count
    // should fit the free slots, since nothing here checks it.
    static void Drop(CurrencyZone_Dropable* _Zone, int _Count)
    {
        for (int i = 0; i < _Count; ++i)
        {
            Currency* piece = Currency::Create(_Zone->m_AllowedCurrency, {0.f, 1.f, 0.f});
            piece->SetPassive();
            _Zone->GiveCurrency(piece, 1);
        }
    }
    // Each tray's pieces (taken slots, settled or not).
    std::string Trays() const
    {
        return std::to_string(m_Stones->GetNbSpotTaken()) + " " + std::to_string(m_Fuel->GetNbSpotTaken()) +
               " -> " + std::to_string(m_Output->GetNbSpotTaken());
    }
    // Same layout as Trays, "stones fuel -> output", but read from the save by key and world
    // position. The offsets repeat the tray positions given in LaunchConverter and must change
    // with them; adding them to the machine's position works because the machine is neither turned
    // nor scaled.
    std::string SavedTrays() const
    {
        const glm::vec3 at = m_Converter->GetGameObject()->GetPosition();
        auto saved = [&](const char* _Key, glm::vec3 _Offset)
        { return std::to_string(SaveManager::Instance()->GetObjectCurrencyQuantity(_Key, at + _Offset)); };
        return saved("StoneTray", {1, 0, 2}) + " " + saved("FuelTray", {1, 0, -2}) + " -> " +
               saved("Output", {-2, 0, 0});
    }
    // Steps until the converter starts (or _Frames ran out); the frames it took.
    int StepUntilConverting(int _Frames = 40)
    {
        // Looks before it steps, so a converter already running gives 0. The default of 40 frames
        // is 4 s, well beyond the 1 s flight into a tray.
        for (int frame = 0; frame < _Frames; ++frame)
        {
            if (m_Converter->IsGenerating())
                return frame;
            Step(1, c_Dt);
        }
        return -1;
    }
};

TEST_F(ConverterTest, InputsTakePiecesOnlyOnceTheConverterIsRepaired)
{
    struct Case
    {
        const char* name;
        glm::vec3 at;
        bool savedRepaired;
        bool inputs, repairNeed;
    } cases[] = {
        {"dead", {20.f, 0.f, 0.f}, false, false, false},
        {"revived, not repaired", c_Covered, false, false, true},
        {"repaired before", c_Covered, true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // An empty run comes first just to put the repair state in the save; the converter
        // launched after it finds that state at its own place.
        Launch();
        Save().SetObjectState("Repairable", c.at, c.savedRepaired ? 1 : 0);
        Quit();
        LaunchConverter(c.at);
        EXPECT_EQ(m_Stones->IsEnabled(), c.inputs);
        EXPECT_EQ(m_Fuel->IsEnabled(), c.inputs);
        EXPECT_EQ(m_Stones->CanGiveCurrency(Stone()), c.inputs);
        EXPECT_EQ(Repair().IsEnabled(), c.repairNeed);
    }
    // The last case left the place marked as repaired, so the mark is cleared before the repair is
    // paid for real.
    Save().SetObjectState("Repairable", c_Covered, 0);
    Quit();
    LaunchConverter();
    Repaired();
    EXPECT_TRUE(m_Converter->IsRepaired());
    EXPECT_TRUE(m_Stones->IsEnabled());
    EXPECT_TRUE(m_Fuel->IsEnabled());
}

TEST_F(ConverterTest, ConvertsWhenEveryInputHoldsItsSettledCountAndTheOutputHasRoom)
{
    struct Case
    {
        const char* name;
        int stones, fuel, outputTaken;
        bool converts;
    } cases[] = {
        {"fuel short", 2, 0, 0, false},
        {"stones short", 1, 1, 0, false},
        {"output full", 2, 1, 2, false},
        {"everything there", 2, 1, 0, true},
        {"more than enough, output nearly full", 3, 2, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LaunchConverter(c_Covered, [](Converter& _C) { _C.m_GenDuration = 2.f; });
        Repaired();
        // Fills the output directly, without a conversion; 2 takes both of its slots.
        m_Output->FillSlot(c.outputTaken);
        Drop(m_Stones, c.stones);
        Drop(m_Fuel, c.fuel);
        // Pieces still flying in do not count.
        Step(9, c_Dt);
        // Nine frames are 0.9 s of a 1 s flight, so even the cases that will convert must still be
        // idle.
        EXPECT_FALSE(m_Converter->IsGenerating());
        EXPECT_EQ(StepUntilConverting() >= 0, c.converts);
    }
}

TEST_F(ConverterTest, SwallowsTheInputsThenMakesOnePieceAndSavesOnlyAtTheEnd)
{
    LaunchConverter();
    Repaired();
    Drop(m_Stones, 3);
    Drop(m_Fuel, 1);
    ASSERT_GE(StepUntilConverting(), 0);
    EXPECT_EQ(Trays(), "1 0 -> 0"); // the third stone stays for the next time
    // The inputs have left the trays, yet the save still counts them until the crystal exists.
    EXPECT_EQ(SavedTrays(), "3 1 -> 0");
    EXPECT_EQ(CountObjects("Stone"), 3); // in flight to the machine
    // 0.6 s covers the 0.5 s flight into the machine; the two swallowed stones are gone and the
    // spare one remains.
    Step(6, c_Dt);
    EXPECT_EQ(CountObjects("Stone"), 1);
    EXPECT_EQ(CountObjects("Fuel"), 0);
    EXPECT_EQ(SavedTrays(), "3 1 -> 0");
    EXPECT_TRUE(m_Converter->IsGenerating());

    // With the 0.6 s above this makes 2.8 s since the start, past the 0.5 s of swallowing plus the
    // 2 s of production.
    Step(22, c_Dt); // the production time
    EXPECT_EQ(Trays(), "1 0 -> 1");
    EXPECT_EQ(SavedTrays(), "1 0 -> 1");
    EXPECT_FALSE(m_Converter->IsGenerating());
    EXPECT_EQ(CountObjects("Crystal"), 2); // the display and the made piece

    // Once landed, a touch picks it up.
    Step(11, c_Dt);
    // The 1.1 s just stepped outlast the 1 s flight into the output, so the first slot holds its
    // piece.
    Currency* made = m_Output->GetDropSpots()[0].m_Currency.Get();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_CurrencyData, Crystal());
}

TEST_F(ConverterTest, AConversionCutShortByClosingLosesNoInput)
{
    LaunchConverter();
    Repaired();
    Drop(m_Stones, 2);
    Drop(m_Fuel, 1);
    ASSERT_GE(StepUntilConverting(), 0);
    // 1 s after the start: 0.5 s of flight and 0.5 s of the 2 s wait, so the objects are gone
    // while the save still counts them.
    Step(10, c_Dt); // swallowed, waiting
    Quit();

    LaunchConverter();
    EXPECT_EQ(Trays(), "2 1 -> 0");
    EXPECT_EQ(SavedTrays(), "2 1 -> 0");
    ASSERT_GE(StepUntilConverting(), 0); // once the pieces have landed again
    // 3 s, against the 2.5 s that swallowing and producing take.
    Step(30, c_Dt);
    EXPECT_EQ(SavedTrays(), "0 0 -> 1");
}

TEST_F(ConverterTest, TheSpeedFactorAppliesToWaitsThatStartAfterIt)
{
    LaunchConverter();
    Repaired();
    Drop(m_Stones, 2);
    Drop(m_Fuel, 2);
    ASSERT_GE(StepUntilConverting(), 0);
    Step(8, c_Dt); // swallowed, 0.3 s into the 2 s wait
    m_Speed->SetFactor(0.5f);
    EXPECT_FLOAT_EQ(m_Converter->GetGenDuration(), 1.f);
    // 2.3 s since the start, 1.8 s into the wait: a wait shortened to 1 s would have ended
    // already. The four frames that follow reach 2.7 s, past the full 2.5 s.
    Step(15, c_Dt);
    EXPECT_EQ(m_Output->GetNbSpotTaken(), 0) << "the running wait keeps its 2 s";
    Step(4, c_Dt);
    EXPECT_EQ(m_Output->GetNbSpotTaken(), 1);

    // The second conversion: the wait takes 1 s.
    Drop(m_Stones, 2);
    // Only stones had to be added, because one of the two fuel pieces dropped at first is still in
    // its tray.
    ASSERT_GE(StepUntilConverting(), 0);
    // Six frames for the 0.5 s of swallowing and eleven for the 1 s wait; at the old 2 s the piece
    // could not be there yet.
    Step(6 + 11, c_Dt);
    EXPECT_EQ(m_Output->GetNbSpotTaken(), 2);

    m_Speed->SetFactor(1.f);
    EXPECT_FLOAT_EQ(m_Converter->GetGenDuration(), 2.f);
}

// The output is checked before the inputs go in, but another machine sharing it may fill it during
// the production time: the made piece waits for room instead of lying unsaved beside the tray.
TEST_F(ConverterTest, AMadePieceWaitsForRoomInTheOutput)
{
    LaunchConverter();
    Repaired();
    Drop(m_Stones, 2);
    Drop(m_Fuel, 1);
    ASSERT_GE(StepUntilConverting(), 0);
    // Done after the start on purpose: a full output beforehand would have kept the converter from
    // starting at all.
    m_Output->FillSlot(2);
    Step(40, c_Dt);
    EXPECT_TRUE(m_Converter->IsGenerating());
    EXPECT_EQ(CountObjects("Crystal"), 3); // the display and the two others
    // While the piece waits for room the save keeps both inputs, so closing now would lose
    // nothing.
    EXPECT_EQ(SavedTrays(), "2 1 -> 2");

    Currency* picked = m_Output->GetDropSpots()[0].m_Currency.Get();
    ASSERT_NE(picked, nullptr);
    // Collecting and destroying the piece frees its slot; within two frames the waiting crystal
    // takes it, so the count is 2 - 1 + 1 = 2.
    picked->Collect();
    Destroy(picked->GetGameObject());
    Step(2, c_Dt);
    EXPECT_FALSE(m_Converter->IsGenerating());
    EXPECT_EQ(SavedTrays(), "0 0 -> 2");
    EXPECT_EQ(m_Output->GetNbSpotTaken(), 2);
}

TEST_F(ConverterTest, TheDisplayPieceTurnsInItsContainer)
{
    LaunchConverter();
    GameObject* display = m_Converter->m_CurrencyContainer.Get();
    ASSERT_EQ(display->GetChildren().size(), 1u);
    auto* piece = display->GetChildren()[0]->GetComponent<Currency>();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->m_CurrencyData, Crystal());
    EXPECT_TRUE(piece->IsPassive());
    Step(9, c_Dt); // ten frames of 0.1 s since the start at 90° a second
    // A quarter turn about the vertical takes the x axis onto the z axis. Only the size of z is
    // checked, so the direction of the turn is left open.
    const glm::vec3 facing = display->GetLocalRotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(facing.x, 0.f, 1e-4f);
    EXPECT_NEAR(std::abs(facing.z), 1.f, 1e-4f);
}

TEST_F(ConverterTest, TheStateDumpShowsInputsOutputAndRepair)
{
    LaunchConverter();
    Repaired();
    Drop(m_Stones, 1);
    Step(11, c_Dt);
    nlohmann::json entry;
    m_Converter->WriteState(entry);
    EXPECT_STREQ(m_Converter->GetStateKind(), "Converter");
    EXPECT_EQ(entry["repaired"], true);
    EXPECT_EQ(entry["revived"], true);
    // Each need is listed under its currency's name, an empty tray included. One settled stone of
    // the two required leaves the converter idle.
    EXPECT_EQ(entry["input"], nlohmann::json::parse(R"({"Stone": 1, "Fuel": 0})"));
    EXPECT_EQ(entry["output"], 0);
    EXPECT_EQ(entry["converting"], false);
}

TEST_F(ConverterTest, ContentThatCannotConvertIsRefused)
{
    // Each case breaks one rule of a converter that is valid otherwise and names the start of the
    // message it must cause.
    struct Case
    {
        const char* name;
        std::function<void(Converter&)> spoil;
        const char* problem;
    } cases[] = {
        {"no needs", [](Converter& _C) { _C.m_Needs.clear(); }, "m_Needs:"},
        {"nothing for something", [](Converter& _C) { _C.m_Needs[0].m_Count = 0; }, "m_Needs[0].m_Count"},
        {"more than the tray holds", [](Converter& _C) { _C.m_Needs[1].m_Count = 3; }, "m_Needs[1].m_Count"},
        {"a tray of another currency", [](Converter& _C) { _C.m_Needs[1].m_Data = Stone(); },
         "m_Needs[1].m_CurrencyZone"},
        {"one tray for two needs",
         [](Converter& _C)
         {
             // Copies the stone need with its tray and then lowers the count to 1, so that sharing
             // the tray is what gets reported. The expected text runs on to "each need" because
             // the case above shares the same field name.
             _C.m_Needs[1] = _C.m_Needs[0];
             _C.m_Needs[1].m_Count = 1;
         },
         "m_Needs[1].m_CurrencyZone: each need"},
        {"an output of another currency", [](Converter& _C) { _C.m_TargetCurrency = Stone(); },
         "m_TargetZone"},
        {"a negative production time", [](Converter& _C) { _C.m_GenDuration = -1.f; }, "m_GenDuration"},
    };
    // Without this check a fixture that was refused for some other reason could make the cases
    // below meaningless.
    EXPECT_EQ(LaunchConverter()->Validate(), "");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.spoil(*LaunchConverter());
        EXPECT_THAT(m_Converter->Validate(), testing::HasSubstr(c.problem));
    }
}
