/*
 * Tests how a PlayerStack receives, pays out, loses and saves currencies, and how a PlayerBag
 * follows the bonuses. Apart from the bag's own test, each one launches through LaunchStack, which
 * surrounds a real stack with a fake HUD, shop and level and runs one frame. Amounts then enter
 * through GiveCurrency or CollectCurrency, Step advances the frames, and the outcome is read from
 * the stack, the save and what the fakes recorded. Step counts assume 60 frames per second unless
 * a duration is passed. Quit followed by another launch plays a restart that finds the saved
 * amounts again.
 */
#include "economy/EconomyFixture.h"

#include "bonus/BonusManager.h"
#include "economy/CurrencyZone_Dropable.h"
#include "economy/Currency_Metal.h"
#include "economy/NeedCurrency.h"
#include "platform/core/Log.h"
#include "player/PlayerBag.h"
#include "player/PlayerStack.h"

using namespace Engine;

// The pointers are filled by the launch callbacks and replaced at the next launch, so a test that
// launches twice must not keep using a component it obtained before the second one.
class PlayerStackTest : public EconomyTest
{
protected:
    PlayerStack* m_Stack = nullptr;
    FakeHud* m_Hud = nullptr;
    FakeShop* m_Shop = nullptr;
    FakeLevel* m_Level = nullptr;
    BonusManager* m_Bonus = nullptr;
    GameObject* m_Astronaut = nullptr;

    // The stack's settings are assigned inside the launch callback, before the single Step, so
    // that first frame already sees the money type, the level's currencies and the animation
    // values. Tests rely on these numbers: a flight lasts 0.25 s, shrinks the piece to 0.4 and,
    // with a height of 0, follows a straight line. Money is not in the default list because the
    // stack takes it from m_MoneyData.
    void LaunchStack(std::vector<const CurrencyData*> _LevelCurrencies = {Stone(), Crystal(), Fuel()})
    {
        Launch(
            [&]
            {
                m_Hud = Add<FakeHud>("HUD");
                m_Shop = Add<FakeShop>("Desk");
                m_Level = Add<FakeLevel>("Level");
                m_Level->m_Currencies = _LevelCurrencies;
                m_Bonus = Add<BonusManager>("BonusManager");
                m_Astronaut = Create("Astronaut");
                GameObject* back = Create("Stack", m_Astronaut);
                back->SetLocalPosition({0, 1, 0});
                m_Stack = back->AddComponent<PlayerStack>();
                m_Stack->m_MoneyData = Money();
                m_Stack->m_MaxCapacityEffect = Template("FX/Max");
                m_Stack->m_AnimDuration = 0.25f;
                m_Stack->m_AnimScaleFactor = 0.4f;
                m_Stack->m_AnimHeight = 0.f;
            });
        Step();
    }
    FakeNeed* Need(std::map<const CurrencyData*, int> _Missing)
    {
        FakeNeed* need = Add<FakeNeed>("Need");
        need->m_Missing = std::move(_Missing);
        return need;
    }
    FakeSource* Source(const CurrencyData* _Type, int _Count)
    {
        FakeSource* source = Add<FakeSource>("Source");
        source->m_Type = _Type;
        source->m_Left = _Count;
        return source;
    }
    // Raises the manager's event directly, as if a bonus had just started or ended. The data is a
    // local, so the pointer handed to the listeners is valid only during Invoke. m_Bonus must have
    // been set by a launch first.
    void Bonus(const std::string& _Key, bool _Enabled)
    {
        RVBonusData data;
        data.m_BonusKey = _Key;
        m_Bonus->onBonusActivated.Invoke(&data, glm::vec3(0.f), _Enabled);
    }
};

// The expected sizes follow from needed / max in integer division, with single units for what is
// left. For 95 and 10 the size is 9: ten pieces bring 90 and five units the rest, so 15 pieces in
// total. For 7 and 10 the division gives 0, which becomes one unit per piece.
TEST_F(PlayerStackTest, PaymentIsSplitIntoAtMostMaxPiecesFinishedBySingleUnits)
{
    struct Case
    {
        int needed, carried, max;
        std::vector<int> pieces;
    };
    const std::vector<int> ones7(7, 1);
    std::vector<int> nines(10, 9);
    nines.insert(nines.end(), 5, 1);
    const Case cases[] = {
        {7, 50, 10, ones7},                         // smaller than the maximum: one unit per piece
        {100, 35, 10, {10, 10, 10, 1, 1, 1, 1, 1}}, // runs short: single units until spent
        {95, 500, 10, nines},                       // 9 each until less than 9 is missing
        {25, 3, 10, {2, 1}},                        // the step shrinks when the carried amount does
        {30, 30, 3, {10, 10, 10}},
        {4, 50, 0, {1, 1, 1, 1}}, // a maximum of 0 pays single units
    };
    for (const Case& c : cases)
    {
        // The remainders below are exact only if each case begins with no stone. The first case
        // ends with 43 stones, and those would spoil the second, which expects to end with 0.
        LaunchStack();
        m_Stack->m_NbCurrencyGivenMax = c.max;
        m_Stack->GiveCurrency(Stone(), c.carried);
        FakeNeed* need = Need({{Stone(), c.needed}});
        m_Stack->GiveCurrency(need);
        // The longest list has 15 pieces three frames apart, so its last one leaves 42 frames
        // after the first, well within 200.
        Step(200);
        EXPECT_EQ(need->Amounts(), c.pieces) << c.needed << " with " << c.carried;
        int paid = 0;
        for (int amount : c.pieces)
            paid += amount;
        EXPECT_EQ(m_Stack->GetCurrencyCount(Stone()), c.carried - paid);
        EXPECT_EQ(Save().GetCurrency("Stone", false), c.carried - paid);
    }
}

// A maximum of 100 is above both needs, so the 12 stones and 3 fuel go out as 15 single units. The
// 14 gaps of 3 frames take 42 of the 100 frames stepped.
TEST_F(PlayerStackTest, PaysTwentyPiecesASecondAndSkipsRefusedCurrenciesWithoutWaiting)
{
    LaunchStack();
    m_Stack->m_NbCurrencyGivenMax = 100;
    m_Stack->GiveCurrency(Money(), 50);
    m_Stack->GiveCurrency(Stone(), 30);
    m_Stack->GiveCurrency(Fuel(), 5);
    FakeNeed* need = Need({{Stone(), 12}, {Fuel(), 3}});
    uint64_t start = Time::FrameCount();
    m_Stack->GiveCurrency(need);
    m_Stack->GiveCurrency(need); // one sequence per zone
    Step(100);

    ASSERT_EQ(need->m_Given.size(), 15u);
    EXPECT_EQ(need->m_Given.front().frame, start); // money is not asked: no wait before the stone
    // The loop also crosses the change from stone to fuel between pieces 11 and 12. The gap must
    // stay at 3 there, although crystal, which the stack lists between the two, is passed over.
    for (size_t i = 1; i < need->m_Given.size(); ++i)
        EXPECT_EQ(need->m_Given[i].frame - need->m_Given[i - 1].frame, 3u) << i; // 0.05 s at 60 fps
    // The need keeps its missing amounts in a map keyed by pointer, whose order depends on
    // addresses. Stone before fuel must therefore come from the order of the stack's own types.
    EXPECT_EQ(need->m_Given[11].type, Stone());
    EXPECT_EQ(need->m_Given[12].type, Fuel());
    EXPECT_EQ(m_Stack->GetCurrencyCount(Money()), 50);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Stone()), 18);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Fuel()), 2);
    EXPECT_EQ(m_Hud->m_Lines["Stone"], 18);
}

// The first session pays 35 of 100 stones and leaves 65 missing. After the restart the piece size
// comes from those 65: 65 / 10 = 6, so ten sixes and five units, which leaves 80 - 65 = 15 stones.
// The need is complete only once the 4 fuel have arrived too.
TEST_F(PlayerStackTest, TheStackPaysARealNeedToTheLastUnitAndTheInstalmentsSurviveARestart)
{
    NeedCurrency* need = nullptr;
    auto launch = [&]
    {
        LaunchStack();
        m_Stack->m_NbCurrencyGivenMax = 10;
        // The gate is added to a scene that is already running. The batch holds its creation
        // together with the assignment of its needs, so they are in place before it closes.
        m_Scene->BeginBatch();
        GameObject* gate = Create("Gate");
        gate->SetPosition({3.f, 0.f, 1.f});
        need = gate->AddComponent<NeedCurrency>();
        need->m_Needs = {{Stone(), 100}, {Fuel(), 4}};
        need->SetEnabled(true);
        m_Scene->EndBatch();
        Step();
    };
    launch();
    int validations = 0;
    Subscription counted = need->onValidated.Subscribe([&] { ++validations; });
    m_Stack->GiveCurrency(Stone(), 35);
    m_Stack->GiveCurrency(need);
    Step(100);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Stone()), 0);
    EXPECT_EQ(need->GetCurrencyAmount(Stone()), 65);
    EXPECT_EQ(need->GetCurrencyAmount(Fuel()), 4);
    EXPECT_EQ(CountObjects("Stone"), 0); // every piece landed
    Quit();

    launch();
    // launch() has put a new component in need, so the counter must subscribe again. With only the
    // first subscription, the validation of the second session would go uncounted.
    counted = need->onValidated.Subscribe([&] { ++validations; });
    EXPECT_EQ(need->GetCurrencyAmount(Stone()), 65);
    m_Stack->GiveCurrency(Stone(), 80);
    m_Stack->GiveCurrency(Fuel(), 4);
    m_Stack->GiveCurrency(need);
    Step(200);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Stone()), 15);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Fuel()), 0);
    EXPECT_TRUE(need->IsValidated());
    EXPECT_EQ(validations, 1);
    EXPECT_FALSE(need->CanGiveCurrency());
}

TEST_F(PlayerStackTest, AZoneHoldingManyPiecesIsPaidOneUnitAPieceAndNothingIsLost)
{
    // A zone's amount is the pieces resting in it, not a price: sized from it, instalments of 2
    // would have filled one slot each and lost the other unit.
    std::string slots, refs;
    // Builds two matching lists of 40 entries: the child objects, and the paths by which the zone
    // finds them as its spots. The separator is left out before entry 0 to keep the JSON valid.
    // With 20 pieces placed and 10 more paid, 10 spots stay free, so a lost unit can't be blamed
    // on a full zone.
    for (int i = 0; i < 40; ++i)
    {
        slots += std::string(i ? ", " : "") + R"({"name": ")" + std::to_string(i) + R"("})";
        refs += std::string(i ? ", " : "") + "\"Slots/" + std::to_string(i) + "\"";
    }
    m_Content.Write("templates/Test/Tray.json",
                    R"({"name": "Tray", "components": [{"type": "CurrencyZone_Dropable", "m_SpotTrs": [)" +
                        refs +
                        R"(], "m_SaveKey": "Tray", "m_CurrencyType": "Currencies/Stone",
                        "m_AllowedCurrency": "Currencies/Stone", "m_Enabled": true}],
                        "children": [{"name": "Slots", "children": [)" +
                        slots + "]}]}");
    LaunchStack();
    m_Stack->m_NbCurrencyGivenMax = 10;
    auto* zone = Instantiate(Template("Test/Tray"), {2.f, 0.f, 0.f}, glm::quat(1, 0, 0, 0))
                     ->GetComponent<CurrencyZone_Dropable>();
    Step();
    for (int i = 0; i < 20; ++i)
    {
        Currency* piece = Currency::Create(Stone(), {0.f, 0.f, 0.f});
        piece->SetPassive();
        zone->GiveCurrency(piece, 1);
    }
    Step(90); // the placing flight takes a second
    ASSERT_EQ(zone->GetCurrencyAmount(Stone()), 20);
    m_Stack->GiveCurrency(Stone(), 10);
    m_Stack->GiveCurrency(zone);
    // The tenth piece leaves 27 frames after the first and then flies for about a second, so 120
    // frames let it land before the zone is counted.
    Step(120);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Stone()), 0);
    EXPECT_EQ(zone->GetCurrencyAmount(Stone()), 30);
}

// Nine units are paid one at a time: three before the stop, six after it. The fourth must arrive
// inside the second GiveCurrency call, before any Step. Had the stopped sequence still counted as
// running, that call would be ignored like a repeated one.
TEST_F(PlayerStackTest, StoppingAPaymentEndsItAndANewOneStartsAtOnce)
{
    LaunchStack();
    m_Stack->GiveCurrency(Stone(), 30);
    FakeNeed* need = Need({{Stone(), 9}});
    m_Stack->GiveCurrency(need);
    Step(7); // pieces at frames 0, 3 and 6
    m_Stack->StopGiveCurrency(need);
    Step(30);
    EXPECT_EQ(need->m_Given.size(), 3u);
    m_Stack->GiveCurrency(need);
    EXPECT_EQ(need->m_Given.size(), 4u);
    Step(30);
    EXPECT_EQ(need->m_Given.size(), 9u);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Stone()), 21);
}

// Stone and crystal take up room, money and fuel don't. So 1000 money and 50 fuel leave the bag at
// 6 of 10 once the stone is in, and the 4 crystals fill it exactly.
TEST_F(PlayerStackTest, OnlyInBagCurrenciesFillTheBag)
{
    LaunchStack();
    m_Stack->SetMaxCapacity(10);
    m_Stack->GiveCurrency(Money(), 1000);
    m_Stack->GiveCurrency(Fuel(), 50);
    m_Stack->GiveCurrency(Stone(), 6);
    EXPECT_FALSE(m_Stack->IsMaxCapacity());
    m_Stack->GiveCurrency(Crystal(), 4);
    EXPECT_EQ(m_Stack->GetBagCurrencyCount(), 10);
    EXPECT_TRUE(m_Stack->IsMaxCapacity());
    EXPECT_FLOAT_EQ(m_Stack->GetBagPercent(), 1.f);
    EXPECT_EQ(m_Hud->m_BagCount, 10);
    EXPECT_EQ(m_Hud->m_BagCapacity, 10);

    // A full bag takes nothing from a source: the alert plays instead.
    FakeSource* source = Source(Stone(), 5);
    m_Stack->CollectCurrency(source);
    Step(10);
    EXPECT_EQ(source->m_Left, 5);
    EXPECT_EQ(m_Hud->m_Alerts, 1);
}

// Two stones in a bag of 5 leave room for three picks, so the source goes from 10 to 7. A second
// sequence running beside the first would show as picks in the same frame or as a second alert.
TEST_F(PlayerStackTest, PickingFromASourceStopsWhenTheBagFillsAndShowsIt)
{
    LaunchStack();
    m_Stack->SetMaxCapacity(5);
    m_Stack->GiveCurrency(Stone(), 2);
    FakeSource* source = Source(Stone(), 10);
    m_Stack->CollectCurrency(source);
    m_Stack->CollectCurrency(source); // one sequence per source
    Step(30);

    EXPECT_EQ(source->m_Left, 7);
    ASSERT_EQ(source->m_PickFrames.size(), 3u);
    EXPECT_EQ(source->m_PickFrames[1] - source->m_PickFrames[0], 3u);
    EXPECT_EQ(source->m_PickFrames[2] - source->m_PickFrames[1], 3u);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Stone()), 5);
    EXPECT_EQ(m_Hud->m_Alerts, 1);
    ASSERT_EQ(FakeTextEffect::s_Played.size(), 1u);
    EXPECT_EQ(FakeTextEffect::s_Played[0].first, "MAX");
    EXPECT_EQ(FakeTextEffect::s_Played[0].second, glm::vec4(1.f));
    GameObject* text = m_Stack->GetGameObject()->FindChild("Max");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetLocalPosition(), glm::vec3(0.f));
}

// While the bonus runs the capacity of 3 is ignored and all 6 stones are taken. When it ends
// nothing is removed: the percentage is not clamped and reads 6 / 3 = 2, and the bag counts as
// full.
TEST_F(PlayerStackTest, BagBonusLiftsTheCapacityAndAnOverfullBagTakesNothingAfterIt)
{
    LaunchStack();
    m_Stack->SetMaxCapacity(3);
    Bonus("GrindTimed", true); // not the stack's bonus
    EXPECT_FALSE(m_Stack->IsInfiniteStacking());
    Bonus("BagTimed", true);
    EXPECT_TRUE(m_Hud->m_BagInfinite);
    FakeSource* source = Source(Stone(), 6);
    m_Stack->CollectCurrency(source);
    Step(30);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Stone()), 6);
    EXPECT_FALSE(m_Stack->IsMaxCapacity());

    Bonus("BagTimed", false);
    EXPECT_FALSE(m_Hud->m_BagInfinite);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Stone()), 6);
    EXPECT_TRUE(m_Stack->IsMaxCapacity());
    EXPECT_FLOAT_EQ(m_Stack->GetBagPercent(), 2.f);
    // The first collection emptied the source. It is refilled so that an untouched 4 proves a
    // refusal and not a lack of stock.
    source->m_Left = 4;
    m_Stack->CollectCurrency(source);
    Step(30);
    EXPECT_EQ(source->m_Left, 4);
}

// Nine calls 0.125 s apart span exactly one second. The alert answers each call, while the text
// plays only at 0, 0.5 and 1 s, hence 3. The step of 0.125 is exact in binary floating point, so
// the half-second limits are hit without rounding error.
TEST_F(PlayerStackTest, BagFullAlertPlaysEveryTimeAndTheMaxTextTwiceASecond)
{
    LaunchStack();
    for (int i = 0; i < 9; ++i) // 0, 0.125, ..., 1 s
    {
        m_Stack->PlayBagFullEffect();
        Step(1, 0.125f);
    }
    EXPECT_EQ(m_Hud->m_Alerts, 9);
    EXPECT_EQ(FakeTextEffect::s_Played.size(), 3u);
}

// Counting and showing are two separate moments: the amount and the save change when the piece is
// taken, the HUD line only when it lands. A Ref watches the piece because landing destroys it,
// after which the raw pointer can't be used.
TEST_F(PlayerStackTest, CollectedPieceCountsAtOnceAndShowsWhenItLandsOnTheMovingStack)
{
    LaunchStack();
    Step(1, 0.125f);
    Currency* flying = Currency::Create(Stone(), {4, 1, 0});
    Ref<Currency> flyingRef = flying;
    flying->SetPassive();
    m_Stack->CollectCurrency(flying, false);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Stone()), 1);
    EXPECT_EQ(Save().GetCurrency("Stone", false), 1);
    EXPECT_EQ(m_Hud->m_Lines["Stone"], 0);
    // Half way (0.125 of 0.25 s) towards the stack at (0, 1, 0), shrunk half way to 0.4.
    EXPECT_NEAR(glm::distance(flying->GetGameObject()->GetPosition(), glm::vec3(2, 1, 0)), 0.f, 1e-4f);
    EXPECT_NEAR(flying->GetGameObject()->GetLocalScale().x, 0.7f, 1e-5f);

    // Moving the carrier in mid-flight proves that the target is followed and not fixed at the
    // start. The stack hangs one unit above the astronaut, so the piece must burst at (0, 1, 6).
    m_Astronaut->SetPosition({0, 0, 6});
    Step(1, 0.125f);
    EXPECT_FALSE(flyingRef);
    EXPECT_EQ(m_Hud->m_Lines["Stone"], 1);
    GameObject* burst = m_Scene->GetRootObjects().back();
    EXPECT_EQ(burst->GetName(), "Burst");
    EXPECT_NEAR(glm::distance(burst->GetPosition(), glm::vec3(0, 1, 6)), 0.f, 1e-4f);

    // Touched loose: at once, and a piece counts once.
    Currency* loose = Currency::Create(Money(), {1, 0, 1});
    m_Stack->CollectCurrency(loose, true);
    m_Stack->CollectCurrency(loose, true);
    EXPECT_EQ(m_Hud->m_Money, 1);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Money()), 1);
    EXPECT_TRUE(loose->IsCollected());
}

// A savable piece is only hidden when it is found collected at start; taken by the stack, its scene
// object goes, and the metal's fog-clear zone with it.
TEST_F(PlayerStackTest, ACollectedSavablePieceLeavesTheSceneWithItsFogClearZone)
{
    for (bool immediate : {true, false})
    {
        SCOPED_TRACE(immediate ? "touched" : "flown");
        LaunchStack();
        GameObject* object = Create("Metal");
        object->SetPosition({3, 0, 4});
        auto* metal = object->AddComponent<Currency_Metal>();
        metal->m_CurrencyData = Stone();
        metal->m_IsSavable = true;
        metal->m_FogClearZonePrefab = Template("FX/FogZone");
        // The prefab is assigned after AddComponent, so the fog zone can only appear during this
        // step. The assertion after it keeps the later count of 0 from passing merely because no
        // zone was ever made.
        Step();
        ASSERT_EQ(CountObjects("FogZone"), 1);
        Ref<Currency> piece = metal;
        if (!immediate)
            metal->SetPassive();
        m_Stack->CollectCurrency(metal, immediate);
        Step(30);
        EXPECT_FALSE(piece);
        EXPECT_EQ(CountObjects("Metal"), 0);
        EXPECT_EQ(CountObjects("FogZone"), 0);
        EXPECT_EQ(m_Stack->GetCurrencyCount(Stone()), 1);
    }
}

TEST_F(PlayerStackTest, TheBagCounterShowsTheCapacityBeforeAnythingIsPickedUp)
{
    LaunchStack();
    EXPECT_EQ(m_Hud->m_BagCount, 0);
    EXPECT_EQ(m_Hud->m_BagCapacity, m_Stack->GetMaxCapacity());
    EXPECT_GT(m_Hud->m_BagCapacity, 0);
}

// The four currencies cover the combinations of two properties: money is kept and outside the bag,
// stone losable and inside, crystal kept and inside, fuel losable and outside. The flag passed to
// the save's GetCurrency is true for the two that are kept.
TEST_F(PlayerStackTest, AmountsAreSavedWhereTheirCurrencySaysAndDeathTakesOnlyTheLosable)
{
    LaunchStack();
    int changes = 0;
    Subscription s = m_Stack->onCurrencyChanged.Subscribe([&] { ++changes; });
    m_Stack->GiveCurrency(Money(), 30);
    m_Stack->GiveCurrency(Stone(), 12);
    m_Stack->GiveCurrency(Crystal(), 5);
    m_Stack->GiveCurrency(Fuel(), 7);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(Save().GetCurrency("Money", true), 30);
    EXPECT_EQ(Save().GetCurrency("Stone", false), 12);
    EXPECT_EQ(Save().GetCurrency("Crystal", true), 5);
    EXPECT_EQ(Save().GetCurrency("Fuel", false), 7);
    Quit();

    LaunchStack();
    // Money comes first although the level doesn't list it; the others follow in the level's
    // order. The shop gets only the two that fill the bag.
    EXPECT_EQ(m_Stack->GetCurrencyTypes(),
              (std::vector<const CurrencyData*>{Money(), Stone(), Crystal(), Fuel()}));
    EXPECT_EQ(m_Hud->m_Registered, (std::vector<std::string>{"money:Money", "Stone", "Crystal", "Fuel"}));
    EXPECT_EQ(m_Hud->m_Money, 30);
    EXPECT_EQ(m_Hud->m_Lines["Fuel"], 7);
    EXPECT_EQ(m_Shop->m_Registered, (std::vector<std::string>{"Stone", "Crystal"}));
    EXPECT_TRUE(m_Shop->m_Lines["Stone"].enabled);
    EXPECT_EQ(m_Shop->m_Lines["Stone"].amount, 12);

    m_Stack->ClearCurrency(Crystal()); // kept: not losable
    EXPECT_EQ(m_Stack->GetCurrencyCount(Crystal()), 5);
    m_Stack->ResetStack();
    EXPECT_EQ(m_Stack->GetCurrencyCount(Money()), 30);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Crystal()), 5);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Stone()), 0);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Fuel()), 0);
    EXPECT_EQ(Save().GetCurrency("Stone", false), 0);
    EXPECT_EQ(Save().GetCurrency("Fuel", false), 0);
    EXPECT_FALSE(m_Shop->m_Lines["Stone"].enabled);
    EXPECT_EQ(m_Hud->m_Lines["Stone"], 0);

    // The next planet keeps only the hard currencies.
    m_Stack->GiveCurrency(Stone(), 4);
    Save().GoToNextLevel();
    LaunchStack();
    EXPECT_EQ(m_Stack->GetCurrencyCount(Stone()), 0);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Money()), 30);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Crystal()), 5);
}

TEST_F(PlayerStackTest, ALevelCurrencyListedTwiceIsCarriedOnce)
{
    // The capture has to exist before the launch, since that is when the list is read. Three of
    // the four entries add nothing (money, the second stone, the null), yet only two warnings are
    // expected.
    Log::Capture log;
    LaunchStack({Stone(), Money(), Stone(), nullptr});
    EXPECT_EQ(m_Stack->GetCurrencyTypes(), (std::vector<const CurrencyData*>{Money(), Stone()}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    m_Stack->GiveCurrencyCheat();
    EXPECT_EQ(m_Stack->GetCurrencyCount(Money()), PlayerStack::c_CheatAmount);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Stone()), PlayerStack::c_CheatAmount);
}

// Needs no stack, so it launches its own small scene, but must still set m_Bonus for Bonus(). The
// bag bonus shows the model and trail, the grind bonus the pickaxe. Bursts ignore the kind of
// bonus and whether it starts or ends: three activations and one end make 4.
TEST_F(PlayerStackTest, BagShowsWithItsBonusesAndBurstsOnEveryBonusEvent)
{
    PlayerBag* bag = nullptr;
    Launch(
        [&]
        {
            m_Bonus = Add<BonusManager>("BonusManager");
            GameObject* object = Create("Bag");
            bag = object->AddComponent<PlayerBag>();
            bag->m_BagModel = Create("Model", object);
            bag->m_BagTrailFX = Create("Trail", object);
            bag->m_PickAxeFX = Create("Pickaxe", object);
            bag->m_PickUpFX = Template("FX/Burst");
        });
    auto shown = [&]
    {
        return std::vector<bool>{bag->m_BagModel->IsActiveSelf(), bag->m_BagTrailFX->IsActiveSelf(),
                                 bag->m_PickAxeFX->IsActiveSelf()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    Bonus("BagTimed", true);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
    Bonus("GrindTimed", true);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
    Bonus("Chest", true);
    Bonus("BagTimed", false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(CountObjects("Burst"), 4);
}
