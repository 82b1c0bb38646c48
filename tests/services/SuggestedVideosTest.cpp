// The rewarded videos the game suggests to the analytics tracker: the desk's upgrades whose price is
// not carried, each time the desk screen opens, and an offer the astronaut walks onto.
#include "player/PlayerTestFixture.h"

#include "bonus/RVBonus.h"
#include "bonus/RVBonusData.h"
#include "platform/device/Analytics.h"
#include "services/TrackerManager.h"

using namespace Engine;

// Runs the real desk and player against three small upgrade tables and one timed offer, all
// written before the scene is launched.
class SuggestedVideosTest : public PlayerTest
{
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // The analytics events are global, so they are emptied both here and in TearDown to keep
        // tests independent of each other.
        Analytics::Reset();
        // Speed costs 10 money, Life costs nothing, Grinding has no level left.
        m_Content.Write("assets/Upgrades/Speed.json", R"({"type": "UpgradeData", "m_SaveKey": "Speed",
            "m_Steps": [{"m_Value": 5}, {"m_Value": 6, "m_Needs": [{"m_Data": "Currencies/Money", "m_Amount": 10}]}]})");
        m_Content.Write("assets/Upgrades/Life.json",
                        R"({"type": "UpgradeData", "m_SaveKey": "Life", "m_Order": 1,
            "m_Steps": [{"m_Value": 10}, {"m_Value": 12}]})");
        m_Content.Write("assets/Upgrades/Grinding.json", R"({"type": "UpgradeData", "m_SaveKey": "Grinding",
            "m_Order": 2, "m_Steps": [{"m_Value": 1}]})");
        m_Content.Write("assets/Bonuses/Suit.json", R"({"type": "RVBonusData", "m_BonusKey": "SuitTimed",
            "m_RVName": "RVSuit", "m_IsTimed": true, "m_Duration": 10, "m_Prefab": "Offers/Suit"})");
        m_Content.Write(
            "templates/Offers/Suit.json",
            R"({"components": [{"type": "RVBonus", "m_Data": "Bonuses/Suit", "m_RVButtonGroup": "UI"}],
            "children": [{"name": "Trigger", "layer": "RVBonus",
                          "components": [{"type": "SphereCollider", "m_IsTrigger": true, "m_Radius": 0.8}]},
                         {"name": "UI", "components": [{"type": "FadeGroup"}]}]})");
    }
    void TearDown() override
    {
        PlayerTest::TearDown();
        Analytics::Reset();
    }
    // The placements suggested since the last call.
    static std::vector<std::string> TakeSuggested()
    {
        std::vector<std::string> placements;
        // The name is tested first because the event is const, and nlohmann's const operator[]
        // requires the key to exist.
        for (const Analytics::Event& e : Analytics::Events())
            if (e.name == "rewardedAdSuggested")
                placements.push_back(e.parameters["placement"]);
        Analytics::Reset();
        return placements;
    }
};

TEST_F(SuggestedVideosTest, EachSourceSuggestsItsVideos)
{
    LaunchPlayer([this] { Add<TrackerManager>("Tracker"); });
    // Drops whatever the launch itself reported.
    Analytics::Reset();
    // Three units away is well outside the trigger's 0.8 radius, so the offer exists without being
    // touched.
    const glm::vec3 offerAt = Position() + glm::vec3(3.f, 0.f, 0.f);
    Instantiate(Template("Offers/Suit"), offerAt, glm::quat(1, 0, 0, 0));
    Step(2, c_Dt);
    ASSERT_TRUE(TakeSuggested().empty()) << "an offer is suggested only once the astronaut is on it";

    struct Case
    {
        const char* source;
        std::function<void()> action;
        std::vector<std::string> suggested;
    };
    // The cases run in this order in one scene and build on each other: the 10 money given in the
    // third stays carried, and the last one needs the astronaut left on the offer by the fourth.
    const Case cases[] = {
        {"the desk opened at the desk", [&] { m_Desk->ShowView(false); }, {"Speed"}},
        {"the desk opened from the HUD", [&] { m_Desk->ShowView(true); }, {"Speed"}},
        {"the desk opened with Speed's price carried",
         [&]
         {
             // Exactly the price of 10 is enough: Speed can then be bought, so no video is
             // suggested for it.
             m_Stack->GiveCurrency(Money(), 10);
             m_Desk->ShowView(false);
         },
         {}},
        {"an offer walked onto",
         [&]
         {
             // The teleport alone is not enough; the steps that follow let the trigger notice the
             // astronaut.
             Teleport(offerAt);
             Step(5, c_Dt);
         },
         {"RVSuit"}},
        {"an offer stood on", [&] { Step(30, c_Dt); }, {}},
    };
    for (const Case& c : cases)
    {
        c.action();
        EXPECT_EQ(TakeSuggested(), c.suggested) << c.source;
    }
}
