/*
 * Drives a currency zone through whole launches, frame by frame, and checks what its slots, save
 * entry, panel and drop models show. A launch writes a tray template to the content folder,
 * instantiates it at c_Where and runs one frame; the tests then hand over pieces and step by c_Dt.
 * Two clocks run side by side: a given piece takes its slot and is saved at once, but
 * GetCurrencyAmount counts it only when its flight has settled. The save entry is found by save
 * key and position, so a later launch of the tray finds it again when Quit came between.
 */
#include "economy/EconomyFixture.h"

#include "economy/CurrencyLine.h"
#include "economy/CurrencyZone_Dropable.h"
#include "economy/CurrencyZone_Pickable.h"
#include "economy/WorldCurrencyUI.h"
#include "platform/physics/Colliders.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// A placing flight goes a quarter of the way in the call that starts it and a quarter each frame;
// the piece settles on the frame after it arrived, the fourth.
constexpr float c_Dt = 0.25f;

// A tray of _Slots slots in a row at x = 0, 1, 2, ... (one metre above the zone), with a default
// look and two drop models: "Small" for 1–2 active slots, "Large" for 2–4.
std::string TrayTemplate(const std::string& _Zone, int _Slots, const std::string& _Fields)
{
    // Both lists are built in one pass, so each slot object has its reference: two slots give
    // children "0" and "1" at (0, 1, 0) and (1, 1, 0), and the references "Slots/0" and "Slots/1".
    // The separator goes before each entry but the first, since JSON allows no trailing comma.
    std::string slots, refs;
    for (int i = 0; i < _Slots; ++i)
    {
        slots += std::string(i ? ", " : "") + R"({"name": ")" + std::to_string(i) + R"(", "position": [)" +
                 std::to_string(i) + ", 1, 0]}";
        refs += std::string(i ? ", " : "") + "\"Slots/" + std::to_string(i) + "\"";
    }
    // _Fields is pasted right after the last field of the component, so a non-empty value has to
    // begin with a comma.
    return R"({"name": "Tray", "components": [{"type": ")" + _Zone + R"(", "m_SpotTrs": [)" + refs +
           R"(], "m_DefaultModel": "Default", "m_DropModels": [{"m_Model": "Small", "m_Range": [1, 2]},
             {"m_Model": "Large", "m_Range": [2, 4]}], "m_SaveKey": "Tray", "m_CurrencyType": "Currencies/Stone")" +
           _Fields + R"(}],
      "children": [{"name": "Default"}, {"name": "Small"}, {"name": "Large"}, {"name": "Slots", "children": [)" +
           slots + "]}]}";
}
} // namespace

class CurrencyZoneTest : public EconomyTest
{
protected:
    const glm::vec3 c_Where{10.f, 0.f, 5.f};
    CurrencyZone* m_Zone = nullptr;

    // A zone of _Kind from the tray template, as a fresh launch makes it.
    template <class T> T* LaunchZone(int _Slots = 3, const std::string& _Fields = "")
    {
        const std::string kind =
            std::is_same_v<T, CurrencyZone_Dropable> ? "CurrencyZone_Dropable" : "CurrencyZone_Pickable";
        m_Content.Write("templates/Test/Tray.json", TrayTemplate(kind, _Slots, _Fields));
        // The path is the same in each launch while slots and fields differ, so the content is
        // reset before Template loads the file again.
        Content::Reset();
        // The rotation is the identity (glm takes w first), which lets SlotPosition add the slot
        // offset to c_Where without turning it.
        Launch([&] { Instantiate(Template("Test/Tray"), c_Where, glm::quat(1, 0, 0, 0)); });
        m_Zone = m_Scene->FindObjectOfType<T>();
        Step(1, c_Dt);
        return static_cast<T*>(m_Zone);
    }
    CurrencyZone_Dropable* LaunchDropable(int _Slots = 3)
    {
        return LaunchZone<CurrencyZone_Dropable>(
            _Slots,
            R"(, "m_AllowedCurrency": "Currencies/Stone", "m_CurrencyUIPrefab": "UI/Panel", "m_Enabled": true)");
    }
    Currency* Piece(const CurrencyData* _Type = Stone())
    {
        Currency* piece = Currency::Create(_Type, {0.f, 3.f, 0.f});
        piece->SetPassive();
        return piece;
    }
    int SavedCount() { return Save().GetObjectCurrencyQuantity("Tray", c_Where); }
    glm::vec3 SlotPosition(int _Index) const { return c_Where + glm::vec3(float(_Index), 1.f, 0.f); }
    // The slots holding a piece, and whether each is still flying: "0 1~" is slot 0 settled, 1 flying.
    std::string Slots() const
    {
        std::string out;
        const auto& spots = m_Zone->GetDropSpots();
        for (size_t i = 0; i < spots.size(); ++i)
            if (!spots[i].m_IsFree)
                out += (out.empty() ? "" : " ") + std::to_string(i) + (spots[i].m_IsMoving ? "~" : "");
        return out;
    }
    bool Shown(const std::string& _Child) const
    {
        return m_Zone->GetGameObject()->FindChild(_Child)->IsActiveSelf();
    }
};

TEST_F(CurrencyZoneTest, APieceTakesTheFirstFreeSlotInOneSecondAndCountsOnceSettled)
{
    CurrencyZone_Dropable* zone = LaunchDropable();
    Currency* first = Piece();
    zone->GiveCurrency(first, 5); // the worth does not matter: one piece, one slot
    zone->GiveCurrency(Piece(), 1);
    EXPECT_EQ(Slots(), "0~ 1~");
    EXPECT_EQ(SavedCount(), 2);
    EXPECT_EQ(first->GetGameObject()->GetParent(), zone->GetGameObject());
    // Capacity is the number of free slots, 3 - 2 = 1. A slot is taken from the moment a piece is
    // given, so two gifts in a row don't aim at the same one.
    EXPECT_EQ(zone->GetCapacity(), 1);
    EXPECT_EQ(zone->GetNbSpotTaken(), 2);
    EXPECT_EQ(zone->GetCurrencyUI()->GetCurrencyLine("Stone")->m_CountTmp->GetText(), "1");

    Step(1, c_Dt); // half way, on a straight line
    // A quarter from the giving call and a quarter from this frame: on the way from (0, 3, 0) to
    // (10, 1, 5) the piece is at (5, 2, 2.5).
    EXPECT_NEAR(glm::distance(first->GetGameObject()->GetPosition(),
                              glm::mix(glm::vec3(0, 3, 0), SlotPosition(0), 0.5f)),
                0.f, 1e-4f);
    Step(2, c_Dt); // at the slot, not settled yet
    EXPECT_NEAR(glm::distance(first->GetGameObject()->GetPosition(), SlotPosition(0)), 0.f, 1e-4f);
    // Arrival is not enough: the amount counts settled pieces, although both are already saved.
    EXPECT_EQ(zone->GetCurrencyAmount(Stone()), 0);
    EXPECT_FALSE(zone->HasCurrencyCount(Stone(), 1));
    Step(1, c_Dt);
    EXPECT_EQ(Slots(), "0 1");
    EXPECT_EQ(zone->GetCurrencyAmount(Stone()), 2);
    EXPECT_EQ(zone->GetCurrencyAmount(Fuel()), 0);
    EXPECT_TRUE(zone->HasCurrencyCount(Stone(), 2));
}

TEST_F(CurrencyZoneTest, AFullZoneNeitherMovesThePieceNorSavesIt)
{
    CurrencyZone_Dropable* zone = LaunchDropable(1);
    zone->AddCurrency(Piece(), false);
    Currency* extra = Piece();
    zone->AddCurrency(extra, false);
    // Six frames outlast a flight, which settles on the fourth, so a piece set in motion would
    // have left its start by now.
    Step(6, c_Dt);
    EXPECT_EQ(SavedCount(), 1);
    EXPECT_EQ(extra->GetGameObject()->GetPosition(), glm::vec3(0, 3, 0));
    EXPECT_FALSE(zone->CanAddCurrency());
    EXPECT_FALSE(zone->CanGiveCurrency());
}

TEST_F(CurrencyZoneTest, PiecesLeaveInSlotOrderAndAFreedFirstSlotIsFilledFirst)
{
    struct Case
    {
        int count;
        size_t taken;
    };
    // A count of 0 or less takes nothing.
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{2, 2}, Case{5, 3}})
    {
        // Each case starts with an empty tray because no Quit comes between them: the count of the
        // case before does not reach storage, and no pieces are made from it.
        CurrencyZone_Dropable* zone = LaunchDropable();
        std::vector<Currency*> given;
        for (int i = 0; i < 3; ++i)
        {
            given.push_back(Piece());
            zone->GiveCurrency(given.back(), 1);
            Step(1, c_Dt);
        }
        // The frames since each gift are now 5, 4 and 3, and a piece needs four to settle, so slot
        // 2 alone is still moving. The next frame brings it to four.
        Step(2, c_Dt);
        EXPECT_EQ(Slots(), "0 1 2~"); // the last one has not settled
        Step(1, c_Dt);
        std::vector<Currency*> taken = zone->PickCurrencyCount(Stone(), c.count);
        ASSERT_EQ(taken.size(), c.taken) << c.count;
        for (size_t i = 0; i < taken.size(); ++i)
            EXPECT_EQ(taken[i], given[i]);
        EXPECT_EQ(zone->GetCapacity(), int(c.taken));
        EXPECT_EQ(SavedCount(), 3); // the taker saves
        // Picking frees the slots but leaves the save alone; TookCurrency lowers it by the number
        // taken. With two taken the count goes from 3 to 1, and without this call a later load
        // could make the two again.
        zone->TookCurrency(int(taken.size()));
        EXPECT_EQ(SavedCount(), 3 - int(c.taken));
    }
    // After the first slot is emptied the next piece goes back into it.
    CurrencyZone_Dropable* zone = LaunchDropable();
    for (int i = 0; i < 3; ++i)
        zone->GiveCurrency(Piece(), 1);
    Step(5, c_Dt);
    EXPECT_TRUE(zone->PickCurrencyCount(Fuel(), 1).empty());
    zone->PickCurrencyCount(Stone(), 1);
    zone->GiveCurrency(Piece(), 1);
    EXPECT_EQ(Slots(), "0~ 1 2");
}

TEST_F(CurrencyZoneTest, SavedPiecesAreMadeAgainOnLoadWithoutRaisingTheCount)
{
    Launch();
    Save().SaveObjectCurrencyQuantity("Tray", c_Where, 3);
    Quit();
    LaunchDropable(4);
    EXPECT_EQ(Slots(), "0~ 1~ 2~");
    Step(5, c_Dt);
    EXPECT_EQ(Slots(), "0 1 2");
    EXPECT_EQ(CountObjects("Stone"), 3);
    EXPECT_EQ(SavedCount(), 3);

    // More saved than there are slots: only what fits is made.
    Save().SaveObjectCurrencyQuantity("Tray", c_Where, 9);
    Quit();
    LaunchDropable(2);
    EXPECT_EQ(CountObjects("Stone"), 2);
    // The seven units without a slot stay in the save, so filling from it doesn't cut it down to
    // the size of the zone.
    EXPECT_EQ(SavedCount(), 9);
}

TEST_F(CurrencyZoneTest, AnImposedSpotCountLimitsTheSlotsUsedAndPicksTheLook)
{
    CurrencyZone_Dropable* zone = LaunchDropable(4);
    zone->SetSpotCount(2);
    EXPECT_FALSE(Shown("Default"));
    EXPECT_TRUE(Shown("Small"));
    EXPECT_TRUE(Shown("Large")); // both ranges hold 2
    EXPECT_EQ(zone->GetCapacity(), 2);
    zone->GiveCurrency(Piece(), 1);
    zone->GiveCurrency(Piece(), 1);
    EXPECT_FALSE(zone->CanGiveCurrency());
    // Inactive slots count as taken: two of the four are shut off and two hold pieces. Taken and
    // free add up to the full slot count, here 4 + 0.
    EXPECT_EQ(zone->GetNbSpotTaken(), 4);
    Currency* extra = Piece();
    zone->AddCurrency(extra, false); // no active slot left: it stays where it is
    EXPECT_EQ(Slots(), "0~ 1~");
    EXPECT_EQ(SavedCount(), 2);
    EXPECT_EQ(zone->GetCurrencyUI()->GetCurrencyLine("Stone")->m_CountTmp->GetText(), "0");

    zone->SetSpotCount(3);
    EXPECT_FALSE(Shown("Small"));
    EXPECT_TRUE(Shown("Large"));
    // A negative count acts as zero: capacity is 0 and not -2, and the range of neither drop model
    // holds it.
    zone->SetSpotCount(-2); // nothing active
    EXPECT_EQ(zone->GetCapacity(), 0);
    EXPECT_FALSE(Shown("Large"));
    zone->SetDefaultSpotCount();
    EXPECT_TRUE(Shown("Default"));
    EXPECT_FALSE(Shown("Small"));
    EXPECT_FALSE(Shown("Large"));
    EXPECT_EQ(zone->GetCapacity(), 2);
}

TEST_F(CurrencyZoneTest, ADroppableZoneTakesOnlyItsCurrencyWhileEnabledAndShowsItsRoom)
{
    CurrencyZone_Dropable* zone = LaunchDropable(2);
    WorldCurrencyUI* panel = zone->GetCurrencyUI();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(panel->GetCurrencyLine("Stone")->m_CountTmp->GetText(), "2");
    EXPECT_TRUE(zone->CanGiveCurrency(Stone()));
    EXPECT_TRUE(zone->CanGiveCurrency(Stone(), 1));
    EXPECT_FALSE(zone->CanGiveCurrency(Stone(), 2)) << "a slot holds a piece of one unit";
    EXPECT_FALSE(zone->CanGiveCurrency(Fuel()));
    zone->SetEnabled(false);
    EXPECT_FALSE(panel->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(zone->CanGiveCurrency());
    EXPECT_FALSE(zone->CanGiveCurrency(Stone()));

    zone->SetEnabled(true);
    zone->GiveCurrency(Piece(), 1);
    nlohmann::json entry;
    // No frame has run since the gift, so the piece is still flying, yet the state already lists
    // it under pieces and its slot as not free.
    zone->WriteState(entry);
    EXPECT_EQ(entry, nlohmann::json::parse(R"({"currency": "Stone", "pieces": 1, "free": 1})"));
    EXPECT_STREQ(zone->GetStateKind(), "CurrencyZone_Dropable");
}

TEST_F(CurrencyZoneTest, APickablePieceCanBeTouchedOnceLandedAndEachPickupIsCounted)
{
    // Replaces the fixture's Stone piece with one that has a trigger collider. It has to be
    // written before LaunchZone, which resets the content and then loads.
    m_Content.Write("templates/Pieces/Stone.json",
                    R"({"layer": "Currency", "components": [{"type": "Currency",
        "m_Trigger": "", "m_BaseModel": "Base", "m_CurrencyData": "Currencies/Stone"},
        {"type": "SphereCollider", "m_IsTrigger": true}], "children": [{"name": "Base"}]})");
    CurrencyZone_Pickable* zone = LaunchZone<CurrencyZone_Pickable>(3);
    int picks = 0;
    Subscription counted = zone->onPickCurrency.Subscribe([&] { ++picks; });
    // Unlike the refill on load, FillSlot raises the saved count, by the three pieces that fit and
    // not by the five asked for.
    zone->FillSlot(5); // room for three
    EXPECT_EQ(SavedCount(), 3);
    EXPECT_EQ(CountObjects("Stone"), 3);
    Currency* piece = zone->GetDropSpots()[1].m_Currency.Get();
    EXPECT_FALSE(piece->m_Trigger->IsEnabled());
    // Three frames bring the piece to its slot, but the trigger waits for the settling frame, so
    // it stays off for the whole flight.
    Step(3, c_Dt);
    EXPECT_FALSE(piece->m_Trigger->IsEnabled());
    Step(1, c_Dt);
    EXPECT_TRUE(piece->m_Trigger->IsEnabled());
    EXPECT_FALSE(piece->GetGameObject()->FindChild("Base")->IsActiveSelf());

    // Collect is followed by Destroy on the same piece, and the two together count as one pickup:
    // one event, the save from 3 to 2, slot 1 free.
    piece->Collect();
    piece->Destroy();
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(SavedCount(), 2);
    EXPECT_EQ(Slots(), "0 2");
    nlohmann::json entry;
    zone->WriteState(entry);
    EXPECT_EQ(entry, nlohmann::json::parse(R"({"currency": "Stone", "pieces": 2, "free": 1})"));
    EXPECT_STREQ(zone->GetStateKind(), "CurrencyZone_Pickable");
}

TEST_F(CurrencyZoneTest, AuthoredZonesThatWouldBreakAreRefused)
{
    struct Case
    {
        const char* kind;
        const char* fields;
        const char* problem;
    };
    // Each case names text that the message must hold, so a refusal for another reason fails the
    // test. The range [3, 1] runs backwards, and 1.5 is not a whole number of slots.
    const Case cases[] = {
        {"CurrencyZone_Pickable", R"("m_CurrencyType": "Currencies/Stone")", "m_SaveKey"},
        {"CurrencyZone_Pickable", R"("m_SaveKey": "Tray")", "m_CurrencyType"},
        {"CurrencyZone_Dropable", R"("m_SaveKey": "Tray", "m_CurrencyType": "Currencies/Stone")",
         "m_AllowedCurrency"},
        {"CurrencyZone_Pickable", R"("m_SaveKey": "Tray", "m_CurrencyType": "Currencies/Stone",
            "m_DropModels": [{"m_Range": [3, 1]}])",
         "m_DropModels[0].m_Range"},
        {"CurrencyZone_Pickable", R"("m_SaveKey": "Tray", "m_CurrencyType": "Currencies/Stone",
            "m_DropModels": [{"m_Range": [1.5, 3]}])",
         "whole spot counts"},
    };
    for (const Case& c : cases)
    {
        m_Content.Write("templates/Test/Bad.json",
                        std::string(R"({"components": [{"type": ")") + c.kind + "\", " + c.fields + "}]}");
        Content::Reset();
        try
        {
            Content::LoadTemplate("Test/Bad");
            ADD_FAILURE() << c.fields;
        }
        catch (const ContentError& _Error)
        {
            EXPECT_NE(std::string(_Error.what()).find(c.problem), std::string::npos) << _Error.what();
        }
    }
}
