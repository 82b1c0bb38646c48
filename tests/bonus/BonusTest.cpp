// Bonuses with the real astronaut: timed bonuses from start to end with their reactions, the random
// grind offers, offers and their button, rewarded spots, chests flying in through the feedback view,
// and videos that fail.
#include "player/PlayerTestFixture.h"

#include "bonus/AdManager.h"
#include "bonus/BonusManager.h"
#include "bonus/RVBonus.h"
#include "bonus/RVBonusData_BagUpgrade.h"
#include "bonus/RVBonusData_SuitTimed.h"
#include "bonus/RVSpot_SingleUse.h"
#include "bonus/RVSpot_Timed.h"
#include "economy/CurrencyLine.h"
#include "platform/core/Layers.h"
#include "platform/device/AdSdk.h"
#include "platform/nav/NavComponents.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UIRect.h"
#include "production/ProductionSpeed.h"
#include "ui/BonusFeedbacksView.h"
#include "ui/BonusLine.h"

using namespace Engine;

namespace
{
// What the bonus event told, in order.
struct Heard
{
    std::string key;
    bool enabled;
    bool operator==(const Heard&) const = default;
    friend std::ostream& operator<<(std::ostream& _Out, const Heard& _H)
    {
        return _Out << _H.key << (_H.enabled ? " on" : " off");
    }
};
} // namespace

// A test launches the scene with LaunchBonuses, places an offer with Offer and takes it with
// Watch, then reads the manager, the player, the HUD or m_Heard. SetUp only writes content and
// resets the advert service, so a test can add its own templates before launching, and can launch
// more than once.
class BonusTest : public PlayerTest
{
protected:
    static constexpr float c_Video = 1.f;

    AdManager* m_Ads = nullptr;
    ProductionSpeed* m_Production = nullptr;
    // Collects across launches: LaunchBonuses subscribes again but does not clear it.
    std::vector<Heard> m_Heard;
    // Declared after m_Heard and so destroyed before it, which matters because the subscribed
    // callback writes to that list.
    Subscription m_Listen;

    void SetUp() override
    {
        PlayerTest::SetUp();
        Ads::Reset();
        Ads::SetDurations(c_Video, 1.f);
        // Builds an offer template around one bonus. The raw string is cut open to insert the
        // name, and m_RVButtonGroup refers by name to the child called UI, so the two have to be
        // renamed together.
        auto offer = [](const std::string& _Bonus)
        {
            return R"({"components": [{"type": "RVBonus", "m_Data": "Bonuses/)" + _Bonus +
                   R"(", "m_RVButtonGroup": "UI"}],
                "children": [{"name": "Trigger", "layer": "RVBonus",
                              "components": [{"type": "SphereCollider", "m_IsTrigger": true, "m_Radius": 0.8}]},
                             {"name": "UI", "components": [{"type": "FadeGroup"}]}]})";
        };
        // Templates and assets point at each other: the template's m_Data names the bonus asset,
        // and the asset's m_Prefab names the template. The names in this list must therefore match
        // the asset files written below.
        for (const char* bonus : {"Suit", "Production", "Grind", "Bag", "BagUpgrade", "Chest"})
            m_Content.Write(std::string("templates/Offers/") + bonus + ".json", offer(bonus));
        // The tests do their sums with the durations, factors and timeouts in these assets, for
        // example 10 s for the suit, or 5 s with a 3 s timeout for Grind. Changing one here shifts
        // the expected times there.
        m_Content.Write("assets/Bonuses/Suit.json",
                        R"({"type": "RVBonusData_SuitTimed", "m_BonusKey": "SuitTimed",
            "m_RVName": "RVSuit", "m_IsTimed": true, "m_Duration": 10, "m_SpeedFactor": 2, "m_Prefab": "Offers/Suit"})");
        m_Content.Write("assets/Bonuses/Production.json", R"({"type": "RVBonusData_ProductionTimed",
            "m_BonusKey": "ProductionTimed", "m_RVName": "RVProduction", "m_IsTimed": true, "m_Duration": 4,
            "m_ProductionSpeedFactor": 0.5, "m_Prefab": "Offers/Production"})");
        m_Content.Write("assets/Bonuses/Grind.json", R"({"type": "RVBonusData", "m_BonusKey": "GrindTimed",
            "m_RVName": "RVGrind", "m_IsTimed": true, "m_Duration": 5, "m_HasTimeout": true, "m_Timeout": 3,
            "m_Prefab": "Offers/Grind"})");
        m_Content.Write("assets/Bonuses/Bag.json", R"({"type": "RVBonusData", "m_BonusKey": "BagTimed",
            "m_RVName": "RVBag", "m_IsTimed": true, "m_Duration": 5, "m_HasTimeout": true, "m_Timeout": 3,
            "m_Prefab": "Offers/Bag"})");
        m_Content.Write("assets/Bonuses/BagUpgrade.json", R"({"type": "RVBonusData_BagUpgrade",
            "m_BonusKey": "BagUpgrade", "m_RVName": "RVBagUpgrade", "m_SlotCount": 5, "m_Prefab": "Offers/BagUpgrade"})");
        m_Content.Write("assets/Bonuses/Chest.json", R"({"type": "RVBonusData_Chest", "m_BonusKey": "Chest",
            "m_RVName": "RVChest", "m_CurrencyData": "Currencies/Money", "m_CurrencyAmount": 25,
            "m_Prefab": "Offers/Chest"})");
        m_Content.Write("templates/UI/BonusLine.json",
                        R"({"components": [{"type": "UIRect"}, {"type": "BonusLine"}]})");
        // The first step's 20 is the bag capacity that the upgrade and threshold tests start from.
        m_Content.Write("assets/Upgrades/Stacking.json", R"({"type": "UpgradeData", "m_SaveKey": "Stacking",
            "m_Steps": [{"m_Value": 20}, {"m_Value": 30}]})");
    }

    // _Extra runs inside the launch callback, next to the managers, so whatever a test adds there
    // is part of the scene from its start. It is checked before the call because invoking an empty
    // std::function throws.
    void LaunchBonuses(const std::function<void()>& _Extra = {})
    {
        LaunchPlayer(
            [&]
            {
                m_Ads = Add<AdManager>("AdManager");
                m_Production = Add<ProductionSpeed>("ProductionSpeed");
                if (_Extra)
                    _Extra();
            });
        // The HUD needs its line template and container before the first bonus starts, as the suit
        // test looks for a line as soon as the video is over.
        m_Hud->m_BonusLinePrefab = Template("UI/BonusLine");
        m_Hud->m_BonusContainer = Create("Bonuses", m_Hud->GetGameObject())->AddComponent<UI::UIRect>();
        m_Listen = m_Bonus->onBonusActivated.Subscribe(
            [this](const RVBonusData* _Bonus, glm::vec3, bool _Enabled) {
                m_Heard.push_back({_Bonus->m_BonusKey, _Enabled});
            });
    }

    // Bonus state such as ACTIVE or WAITING is kept on the loaded data. Tests load it again by
    // name to read the state that play has set, so they count on getting the same object the
    // manager uses.
    static const RVBonusData* Data(const std::string& _Name)
    {
        return Content::Load<RVBonusData>("Bonuses/" + _Name);
    }
    // An offer of the bonus lying at _Position, as a spot would place it.
    RVBonus* Offer(const std::string& _Name, glm::vec3 _Position)
    {
        // glm's quaternion constructor takes w first, so this is the identity rotation.
        return Instantiate(Data(_Name)->m_Prefab, _Position, glm::quat(1, 0, 0, 0))->GetComponent<RVBonus>();
    }
    // Presses the offer's button and lets the video play to its end (or fail).
    void Watch(RVBonus* _Offer)
    {
        _Offer->OnRVButton();
        // Runs 0.1 s beyond the 1 s video, so the answer has arrived on return. A bonus started by
        // the reward has then already used about 0.1 s of its time, which the callers subtract.
        // The advert clock is ticked by hand before each scene step, since StepFor alone is not
        // relied on to finish a video.
        for (float t = 0.f; t < c_Video + 0.1f; t += c_Dt)
        {
            Ads::Tick(c_Dt);
            Step(1, c_Dt);
        }
    }
    float Alpha(RVBonus* _Offer) const { return _Offer->m_RVButtonGroup->GetAlpha(); }
};

// --- Timed bonuses ---------------------------------------------------------------------------------

TEST_F(BonusTest, AGoldenSuitRunsItsDurationOnTheHudThenEnds)
{
    LaunchBonuses();
    const float speed = m_Player->GetSpeed();
    Watch(Offer("Suit", Position() + glm::vec3(3.f, 0.f, 0.f)));
    const RVBonusData* suit = Data("Suit");
    EXPECT_EQ(m_Heard, (std::vector<Heard>{{"SuitTimed", true}}));
    EXPECT_EQ(suit->GetState(), RVBonusData::State::ACTIVE);
    EXPECT_TRUE(m_Player->IsGoldenSuit());
    EXPECT_FALSE(m_LifeBar->IsVisible());
    ASSERT_NE(m_Hud->GetBonusLine("SuitTimed"), nullptr);
    // The reward comes about 1 s into the 1.1 s that Watch runs, so 0.1 s of the ten is gone.
    EXPECT_NEAR(m_Bonus->GetRemainingTime(suit), 10.f - 0.1f, 0.05f);

    StepFor(5.f - 0.1f);
    EXPECT_NEAR(m_Bonus->GetRemainingTime(suit), 5.f, 0.05f);
    StepFor(5.f);
    EXPECT_EQ(m_Heard, (std::vector<Heard>{{"SuitTimed", true}, {"SuitTimed", false}}));
    EXPECT_EQ(suit->GetState(), RVBonusData::State::AVAILABLE);
    EXPECT_FALSE(m_Player->IsGoldenSuit());
    EXPECT_TRUE(m_LifeBar->IsVisible());
    EXPECT_EQ(m_Hud->GetBonusLine("SuitTimed"), nullptr);
    // The suit's speed factor of 2 must be fully undone, so the speed is compared with the one
    // taken before the video.
    EXPECT_FLOAT_EQ(m_Player->GetSpeed(), speed);
}

TEST_F(BonusTest, TheProductionBonusSpeedsMachinesUpWhileItRuns)
{
    LaunchBonuses();
    Watch(Offer("Production", Position() + glm::vec3(3.f, 0.f, 0.f)));
    EXPECT_FLOAT_EQ(m_Production->GetFactor(), 0.5f);
    // About 3.9 s are left after Watch, so 4 s carry the bonus just past its end and the factor
    // returns to 1.
    StepFor(4.f);
    EXPECT_FLOAT_EQ(m_Production->GetFactor(), 1.f);
    EXPECT_EQ(m_Heard, (std::vector<Heard>{{"ProductionTimed", true}, {"ProductionTimed", false}}));
}

// A second video for a running bonus used to change nothing: the player watched it for nothing.
TEST_F(BonusTest, ASecondVideoForARunningBonusAddsItsDuration)
{
    LaunchBonuses();
    const RVBonusData* suit = Data("Suit");
    Watch(Offer("Suit", Position() + glm::vec3(3.f, 0.f, 0.f)));
    StepFor(4.f);
    Watch(Offer("Suit", Position() + glm::vec3(-3.f, 0.f, 0.f)));
    // The first video leaves 9.9 s, the wait takes 4 and the second Watch 1.1, then ten are added:
    // 14.8 s. The checks below fall on either side of that, at 14.6 s and 15 s.
    EXPECT_NEAR(m_Bonus->GetRemainingTime(suit), 10.f - 0.1f - 4.f - 1.1f + 10.f, 0.05f);
    EXPECT_EQ(m_Bonus->GetTimedBonuses().size(), 1u);
    StepFor(14.6f);
    EXPECT_TRUE(m_Player->IsGoldenSuit());
    StepFor(0.4f);
    EXPECT_FALSE(m_Player->IsGoldenSuit());
    // The second video raises the enabled event again, yet the merged bonus ends once. A listener
    // must cope with two starts in a row for the same key.
    EXPECT_EQ(m_Heard, (std::vector<Heard>{{"SuitTimed", true}, {"SuitTimed", true}, {"SuitTimed", false}}));
}

TEST_F(BonusTest, TimersStopWhenPlayStops)
{
    LaunchBonuses();
    Watch(Offer("Suit", Position() + glm::vec3(3.f, 0.f, 0.f)));
    const float left = m_Bonus->GetRemainingTime(Data("Suit"));
    m_Fsm->ChangePhase(GamePhase::WAITING_TO_LAUNCH);
    // Twice the suit's whole duration, so a timer that still ran would have finished long before
    // the comparison.
    StepFor(20.f);
    EXPECT_FLOAT_EQ(m_Bonus->GetRemainingTime(Data("Suit")), left);
}

TEST_F(BonusTest, BonusesStartAvailableInANewScene)
{
    LaunchBonuses();
    Watch(Offer("Suit", Position() + glm::vec3(3.f, 0.f, 0.f)));
    // One bonus is left active and the other waiting for 100 s, so the relaunch has two different
    // states to clear. The data outlives the scene, and without that reset the second scene would
    // begin with bonuses that cannot be offered.
    Data("Grind")->SetWaiting(100.f);
    LaunchBonuses();
    EXPECT_EQ(Data("Suit")->GetState(), RVBonusData::State::AVAILABLE);
    EXPECT_EQ(Data("Grind")->GetState(), RVBonusData::State::AVAILABLE);
}

// --- Immediate bonuses -----------------------------------------------------------------------------

TEST_F(BonusTest, ABagUpgradeAddsItsSlotsToTheBagForGood)
{
    LaunchBonuses();
    EXPECT_EQ(m_StackHud->m_BagCapacity, 20);
    std::vector<bool> told; // the desk's onUpgrade, its initial flag
    Subscription listen = m_Desk->onUpgrade.Subscribe([&](const UpgradeData*, int, float, bool _IsInit)
                                                      { told.push_back(_IsInit); });
    // The count is compared before and after because the launch may already have refreshed the
    // view.
    const int refreshes = m_DeskView->m_Refreshes;
    Watch(Offer("BagUpgrade", Position() + glm::vec3(3.f, 0.f, 0.f)));
    EXPECT_EQ(m_StackHud->m_BagCapacity, 25);
    // The five slots are stored as a bonus under the bag upgrade's save key, apart from its bought
    // level. Capacity is the step value plus this bonus: 20 + 5 = 25.
    EXPECT_FLOAT_EQ(Save().GetUpgradeBonus("Stacking"), 5.f);
    EXPECT_TRUE(m_Bonus->GetTimedBonuses().empty());
    // The desk announces the change exactly once and flags it as initial, which lets listeners
    // update their values without playing the effect of a purchase.
    EXPECT_EQ(told, std::vector<bool>{true}) << "no level was bought: no upgrade effect";
    EXPECT_GT(m_DeskView->m_Refreshes, refreshes) << "the desk's buttons show the new slots";
}

TEST_F(BonusTest, AChestIsCreditedWhenItsFlightLands)
{
    BonusFeedbacksView* feedbacks = nullptr;
    m_Content.Write("templates/UI/Line.json",
                    R"({"components": [{"type": "UIRect"}, {"type": "CurrencyLine"}]})");
    LaunchBonuses(
        [&]
        {
            GameObject* view = Create("Feedbacks");
            view->AddComponent<UI::FadeGroup>();
            feedbacks = view->AddComponent<BonusFeedbacksView>();
            feedbacks->m_BonusContainerTr = Create("Container", view)->AddComponent<UI::UIRect>();
            feedbacks->m_BonusCurrencyLine = Template("UI/Line");
            // The flight has to last longer than the 0.1 s that Watch runs on after the reward, or
            // the money would land before the test can see it still on its way.
            feedbacks->m_BonusDuration = 0.5f;
        });
    feedbacks->Show();
    Watch(Offer("Chest", Position() + glm::vec3(3.f, 0.f, 0.f)));
    Step(1, c_Dt);
    // The reward has been given but the line is still flying, so nothing is credited yet. The
    // money arrives with the landing, and the line is removed then too.
    EXPECT_EQ(m_Player->GetCurrencyCount(Money()), 0);
    ASSERT_EQ(feedbacks->GetGameObject()->GetComponentsInChildren<CurrencyLine>().size(), 1u);
    StepFor(0.55f);
    EXPECT_EQ(m_Player->GetCurrencyCount(Money()), 25);
    EXPECT_TRUE(feedbacks->GetGameObject()->GetComponentsInChildren<CurrencyLine>().empty());
}

TEST_F(BonusTest, AFailedOrClosedVideoGivesNothing)
{
    LaunchBonuses();
    RVBonus* failed = Offer("Suit", Position() + glm::vec3(3.f, 0.f, 0.f));
    Ads::SetRewardedReady(false);
    Watch(failed);
    // Readiness is restored here so that the second video really starts and fails by being closed,
    // not by being unavailable.
    Ads::SetRewardedReady(true);
    RVBonus* closed = Offer("Chest", Position() + glm::vec3(-3.f, 0.f, 0.f));
    // Watch would play the video to its end, so the button is pressed directly and the card closed
    // 0.1 s in, well short of the reward.
    closed->OnRVButton();
    Ads::Tick(0.1f);
    Ads::CloseCard();
    StepFor(0.5f);
    EXPECT_TRUE(m_Heard.empty());
    EXPECT_EQ(m_Player->GetCurrencyCount(Money()), 0);
    EXPECT_EQ(Data("Suit")->GetState(), RVBonusData::State::AVAILABLE);
    EXPECT_TRUE(Ref<RVBonus>(failed));
    EXPECT_TRUE(Ref<RVBonus>(closed));
}

// --- Offers ----------------------------------------------------------------------------------------

// Stepping off during the fade-in used to flash the button to full before fading it out.
TEST_F(BonusTest, TheButtonFadesOutFromWhereItsFadeInStopped)
{
    LaunchBonuses();
    RVBonus* offer = Offer("Suit", Position() + glm::vec3(3.f, 0.f, 0.f));
    EXPECT_FLOAT_EQ(Alpha(offer), 0.f);
    offer->OnEnter();
    StepFor(0.1f);
    const float reached = Alpha(offer);
    // Half the alpha after 0.1 s means a full fade takes about 0.2 s. Stopping halfway is what
    // makes a jump to full visible in the next check, which wants the alpha lower after a single
    // step.
    EXPECT_NEAR(reached, 0.5f, 0.1f);
    offer->OnExit();
    Step(1, c_Dt);
    EXPECT_LT(Alpha(offer), reached);
    StepFor(0.2f);
    EXPECT_FLOAT_EQ(Alpha(offer), 0.f);
}

TEST_F(BonusTest, AGrindOfferFliesOutBesideTheNodeThenTimesOut)
{
    FakeNode* node = nullptr;
    LaunchBonuses([&] { node = Create("Node")->AddComponent<FakeNode>(); });
    node->GetGameObject()->SetPosition({-4.f, 0.f, -4.f});
    m_Bonus->m_GrindPickaxeBonus = Data("Grind");
    m_Bonus->m_GrindBagBonus = Data("Bag");
    // A probability of 1 takes the luck out of whether an offer appears. Which of the two bonuses
    // is offered is still left open, so the checks below accept either.
    m_Bonus->m_GrindBonusProba = 1.f;
    m_Bonus->m_GrindBonusBagThreshold = 0.5f;
    m_Bonus->m_GrindBonusDelay = 2.f;
    m_Bonus->m_GlobalDelay = 1.f;
    // Eleven stones in a bag of 20 make 0.55, just past the threshold of 0.5.
    m_Stack->GiveCurrency(Stone(), 11);

    m_Player->onGrindCurrency.Invoke(node);
    // Held as Ref and not as plain pointers, because the offers are destroyed during the test and
    // the last loop asks whether they still exist.
    std::vector<Ref<RVBonus>> offers;
    for (RVBonus* offer : m_Scene->FindObjectsOfType<RVBonus>())
        offers.emplace_back(offer);
    ASSERT_FALSE(offers.empty());
    for (const Ref<RVBonus>& offer : offers)
        EXPECT_TRUE(offer->IsPassive());
    EXPECT_EQ(Data("Grind")->GetState() == RVBonusData::State::WAITING ||
                  Data("Bag")->GetState() == RVBonusData::State::WAITING,
              true);
    m_Player->onGrindCurrency.Invoke(node); // inside the global pause
    EXPECT_EQ(m_Scene->FindObjectsOfType<RVBonus>().size(), offers.size());

    // Just past the flight and the 1 s global pause: the offers have landed and can be taken.
    StepFor(1.05f);
    for (const Ref<RVBonus>& offer : offers)
    {
        EXPECT_FALSE(offer->IsPassive());
        const glm::vec3 away = offer->GetGameObject()->GetPosition() - glm::vec3(-4.f, 0.f, -4.f);
        // Height is left out, as the offer is thrown to a distance of 5 from the node on the
        // ground plane.
        EXPECT_NEAR(glm::length(glm::vec2(away.x, away.z)), 5.f, 0.3f);
    }
    // Now 2.05 s after the throw, beyond the 2 s grind delay, so whichever bonus was waiting is
    // available again even though its offer is still lying there.
    StepFor(1.f);
    EXPECT_EQ(Data("Grind")->GetState(), RVBonusData::State::AVAILABLE);
    EXPECT_EQ(Data("Bag")->GetState(), RVBonusData::State::AVAILABLE);
    StepFor(1.f); // 3 s of timeout from the throw, then half a second of shrinking
    for (const Ref<RVBonus>& offer : offers)
        EXPECT_TRUE(offer && offer->IsDestroying());
    StepFor(0.5f);
    for (const Ref<RVBonus>& offer : offers)
        EXPECT_FALSE(offer);
}

TEST_F(BonusTest, GrindOffersNeedTheBagFilledPastTheThreshold)
{
    struct Case
    {
        int stones;
        bool offered;
    };
    for (const Case c : {Case{10, false}, Case{11, true}}) // 10 of 20 is the threshold itself
    {
        FakeNode* node = nullptr;
        // Launching anew for each case gives a fresh bag and no offers left over from the previous
        // one.
        LaunchBonuses([&] { node = Create("Node")->AddComponent<FakeNode>(); });
        m_Bonus->m_GrindPickaxeBonus = Data("Grind");
        m_Bonus->m_GrindBonusProba = 1.f;
        m_Bonus->m_GrindBonusBagThreshold = 0.5f;
        m_Stack->GiveCurrency(Stone(), c.stones);
        m_Player->onGrindCurrency.Invoke(node);
        EXPECT_EQ(!m_Scene->FindObjectsOfType<RVBonus>().empty(), c.offered) << c.stones << " stones";
    }
}

TEST_F(BonusTest, TakingATimedBonusClearsTheOtherGrindOffersOfIt)
{
    FakeNode* node = nullptr;
    LaunchBonuses([&] { node = Create("Node")->AddComponent<FakeNode>(); });
    m_Bonus->m_GrindPickaxeBonus = Data("Grind");
    const Ref<RVBonus> grind = m_Bonus->CreateBonus(glm::vec3(0.f), Data("Grind")->m_Prefab, 0.f, nullptr);
    const Ref<RVBonus> bag = m_Bonus->CreateBonus(glm::vec3(0.f), Data("Bag")->m_Prefab, 90.f, nullptr);
    // With the video's 1.1 s this makes 2.2 s, below the 3 s timeout of both offers. The Grind
    // offer can therefore only have gone because its bonus was taken, and the Bag offer, made at
    // the same moment, shows that other bonuses are left alone.
    StepFor(1.1f);
    Watch(Offer("Grind", Position() + glm::vec3(3.f, 0.f, 0.f)));
    EXPECT_FALSE(grind);
    EXPECT_TRUE(bag);
    EXPECT_TRUE(m_Player->IsGoldenTool());
}

// --- Rewarded spots --------------------------------------------------------------------------------

TEST_F(BonusTest, ATimedSpotOffersAgainAfterItsDelay)
{
    RVSpot_Timed* spot = nullptr;
    LaunchBonuses(
        [&]
        {
            GameObject* object = Create("Spot");
            object->SetPosition({6.f, 0.f, 6.f});
            spot = object->AddComponent<RVSpot_Timed>();
            spot->m_Data = Data("Grind");
            spot->m_DelayBeforeReappear = 3.f;
        });
    // The spot puts out its offer during the first step, not while the scene is being built.
    Step(1, c_Dt);
    ASSERT_NE(spot->GetBonus(), nullptr);
    StepFor(5.f); // a spot's offer does not time out, whatever its bonus says
    ASSERT_NE(spot->GetBonus(), nullptr);

    Watch(spot->GetBonus());
    EXPECT_EQ(spot->GetBonus(), nullptr);
    EXPECT_TRUE(spot->IsWaiting());
    // The delay starts with the reward, about 0.1 s before Watch returns. This wait brings it to
    // 2.9 s of 3, and the next 0.2 s carry it past.
    StepFor(3.f - 0.2f);
    EXPECT_EQ(spot->GetBonus(), nullptr);
    StepFor(0.2f);
    ASSERT_NE(spot->GetBonus(), nullptr);

    // An offer of the same bonus taken elsewhere empties the spot too.
    StepFor(5.f); // the golden tool ends
    Watch(Offer("Grind", Position() + glm::vec3(3.f, 0.f, 0.f)));
    EXPECT_EQ(spot->GetBonus(), nullptr);
    EXPECT_TRUE(spot->IsWaiting());
}

TEST_F(BonusTest, ASingleUseSpotOffersOnceForGood)
{
    RVSpot_SingleUse* spot = nullptr;
    // Used for both launches, so the second session holds a spot with the same name, position and
    // bonus as the one that was taken.
    auto place = [&]
    {
        GameObject* object = Create("Spot");
        object->SetPosition({6.f, 0.f, 6.f});
        spot = object->AddComponent<RVSpot_SingleUse>();
        spot->m_Data = Data("Chest");
    };
    LaunchBonuses(place);
    Step(1, c_Dt);
    ASSERT_NE(spot->GetBonus(), nullptr);
    Watch(spot->GetBonus());
    EXPECT_EQ(spot->GetBonus(), nullptr);
    EXPECT_TRUE(spot->IsTaken());
    Quit();

    LaunchBonuses(place);
    // A spot that could still offer would do so in this step. Without it, finding no offer would
    // prove nothing.
    Step(1, c_Dt);
    EXPECT_EQ(spot->GetBonus(), nullptr);
    EXPECT_TRUE(spot->IsTaken());
}

TEST_F(BonusTest, ASpotThatNeedsRevivalOffersOnceRevived)
{
    RVSpot_Timed* spot = nullptr;
    LaunchBonuses(
        [&]
        {
            spot = Create("Spot")->AddComponent<RVSpot_Timed>();
            spot->m_Data = Data("Suit");
            // Set while the scene is being built, before the first step in which a spot would
            // otherwise put out its offer.
            spot->m_NeedToBeRevived = true;
        });
    Step(1, c_Dt);
    EXPECT_EQ(spot->GetBonus(), nullptr);
    spot->Revive(false);
    // The offer is there as soon as Revive returns, with no further step.
    EXPECT_NE(spot->GetBonus(), nullptr);
}
