// The desk's upgrades with the real astronaut and the game's own tables: the saved levels applied
// when play starts, purchases paid from the carried stack, the desk's order and the dump.
#include "player/PlayerTestFixture.h"

#include "platform/app/StateDump.h"
#include "platform/device/Analytics.h"
#include "services/TrackerManager.h"

#include <filesystem>
#include <fstream>

using namespace Engine;

class DeskManagerTest : public PlayerTest
{
protected:
    // A copy of one onUpgrade event. The key is kept as a string and not as a pointer to the data,
    // so records can be compared without the upgrade itself.
    struct Raised
    {
        std::string m_Key;
        int m_Level;
        float m_Value;
        bool m_IsInit;
    };
    std::vector<Raised> m_Raised;
    Subscription m_Recording;

    // Copies the game's upgrade tables into the fixture's own content folder, so the tests run on
    // the real values yet may delete or replace files without touching the source tree.
    void SetUp() override
    {
        PlayerTest::SetUp();
        const std::filesystem::path source =
            std::filesystem::path(AIRLANDS_SOURCE_DIR) / "content/assets/Upgrades";
        for (const auto& entry : std::filesystem::directory_iterator(source))
        {
            // Binary mode copies the bytes unchanged on every platform.
            std::ifstream in(entry.path(), std::ios::binary);
            m_Content.Write("assets/Upgrades/" + entry.path().filename().string(),
                            std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }
    // The level with the desk's events recorded from the start.
    void LaunchRecorded()
    {
        m_Raised.clear();
        LaunchPlayer(
            [this]
            {
                // Subscribes in the callback that LaunchPlayer runs during the launch, early
                // enough to catch the events raised when play starts. Subscribing after
                // LaunchPlayer returned would miss them. On a second launch the assignment
                // replaces the earlier subscription.
                m_Recording = m_Desk->onUpgrade.Subscribe(
                    [this](const UpgradeData* _Data, int _Level, float _Value, bool _IsInit) {
                        m_Raised.push_back({_Data->m_SaveKey, _Level, _Value, _IsInit});
                    });
            });
    }
    // Returns null when no upgrade has the key, so the tests assert the result before they use it.
    const UpgradeData* Find(const std::string& _Key) const
    {
        for (const UpgradeData* upgrade : m_Desk->GetUpgrades())
            if (upgrade->m_SaveKey == _Key)
                return upgrade;
        return nullptr;
    }
};

TEST_F(DeskManagerTest, PlayStartsWithTheSavedLevelsOfTheGameTables)
{
    LaunchRecorded();
    // All four upgrades raise an event at the start of play, even with nothing bought: level 0 is
    // applied like any other.
    ASSERT_EQ(m_Raised.size(), 4u);
    EXPECT_EQ(m_Player->GetSpeed(), 5.f);
    EXPECT_EQ(m_Player->GetLifeBase(), 10.f);
    EXPECT_EQ(m_Stack->GetMaxCapacity(), 20);

    Save().SetUpgradeLevel("Speed", 2);
    Save().SetUpgradeLevel("Life", 1);
    Save().SetUpgradeLevel("Stacking", 3);
    // The levels are set after play has started and checked only after a quit and a new launch, so
    // they must travel through the save.
    Quit();
    LaunchRecorded();
    // Once each, in the desk's order, as saved values: no upgrade effect plays.
    ASSERT_EQ(m_Raised.size(), 4u);
    const char* order[] = {"Speed", "Life", "Stacking", "Grinding"};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(m_Raised[i].m_Key, order[i]);
        EXPECT_TRUE(m_Raised[i].m_IsInit);
    }
    EXPECT_EQ(m_Raised[0].m_Level, 2);
    // Speed gains 0.5 a level: 5 at level 0, 5.5 at level 1 and 6 at level 2.
    EXPECT_EQ(m_Player->GetSpeed(), 6.f);
    EXPECT_EQ(m_Player->GetLifeBase(), 12.f);
    // The current life must start at the raised base of 12, not at the 10 of level 0.
    EXPECT_EQ(m_Player->GetLife(), 12.f);
    EXPECT_EQ(m_Stack->GetMaxCapacity(), 40);
    EXPECT_EQ(DumpState()["upgrades"],
              nlohmann::json({{"Speed", 2}, {"Life", 1}, {"Stacking", 3}, {"Grinding", 0}}));
}

TEST_F(DeskManagerTest, ALevelIsBoughtOnlyWithItsPriceCarried)
{
    LaunchRecorded();
    // Drops the events from the start of play, so that only purchases are counted below.
    m_Raised.clear();
    const UpgradeData* speed = Find("Speed");
    ASSERT_TRUE(speed);
    const int price = speed->GetNextNeeds().at(0).m_Amount;

    // One coin short of the price: the purchase is refused, no event is raised and the coins stay
    // in the stack. One more coin makes it exact, and the stack ends at 0.
    m_Stack->GiveCurrency(Money(), price - 1);
    EXPECT_FALSE(m_Desk->Upgrade(speed, true));
    EXPECT_TRUE(m_Raised.empty());
    EXPECT_EQ(m_Stack->GetCurrencyCount(Money()), price - 1);

    m_Stack->GiveCurrency(Money(), 1);
    EXPECT_TRUE(m_Desk->Upgrade(speed, true));
    EXPECT_EQ(m_Stack->GetCurrencyCount(Money()), 0);
    EXPECT_EQ(m_Player->GetSpeed(), 5.5f);
    ASSERT_EQ(m_Raised.size(), 1u);
    EXPECT_EQ(m_Raised[0].m_Level, 1);
    EXPECT_FALSE(m_Raised[0].m_IsInit);
    EXPECT_EQ(Save().GetUpgradeLevel("Speed"), 1);

    // A rewarded video's level costs nothing.
    EXPECT_TRUE(m_Desk->Upgrade(speed, false));
    EXPECT_EQ(m_Player->GetSpeed(), 6.f);
    // The text counts from 1 while the saved level counts from 0, so level 2 reads "LVL3".
    EXPECT_EQ(speed->GetLevelText(), "LVL3");
}

TEST_F(DeskManagerTest, PurchasesAreTrackedWithHowTheyWerePaid)
{
    Analytics::Reset();
    // The tracker is created during the launch, so it is already there when the saved levels are
    // applied. Any event it wrongly sent for them would appear in the list below.
    LaunchPlayer([this] { m_Scene->CreateObject("Tracker")->AddComponent<TrackerManager>(); });
    const UpgradeData* speed = Find("Speed");
    ASSERT_TRUE(speed);
    m_Stack->GiveCurrency(Money(), speed->GetNextNeeds().at(0).m_Amount);
    // The refused purchase comes first and must leave the money alone, since the next line pays
    // for the speed level with it.
    EXPECT_FALSE(m_Desk->Upgrade(Find("Grinding"), true)) << "not carried: nothing to track";
    ASSERT_TRUE(m_Desk->Upgrade(speed, true));
    ASSERT_TRUE(m_Desk->Upgrade(speed, false));
    std::vector<nlohmann::json> designs;
    for (const Analytics::Event& e : Analytics::Events())
        if (e.name == "design")
            designs.push_back(e.parameters);
    // The last part of the event name tells how it was paid, Currency for true and RV for false,
    // and the value is the level reached.
    EXPECT_EQ(designs, (std::vector<nlohmann::json>{{{"event", "Upgrade:Speed:Currency"}, {"value", 1}},
                                                    {{"event", "Upgrade:Speed:RV"}, {"value", 2}}}))
        << "the saved levels applied at the start of play are no purchases";
    Analytics::Reset();
}

TEST_F(DeskManagerTest, NothingIsBoughtPastTheLastLevel)
{
    LaunchRecorded();
    const UpgradeData* grinding = Find("Grinding");
    ASSERT_TRUE(grinding);
    // The steps include the one for level 0, so the highest level is one less than their number.
    const int last = int(grinding->m_Steps.size()) - 1;
    Save().SetUpgradeLevel("Grinding", last);
    // Far more money than needed, so only the level limit can be the reason for a refusal. The
    // free upgrade must be refused as well.
    m_Stack->GiveCurrency(Money(), 100000);
    m_Raised.clear();
    EXPECT_EQ(grinding->GetLevelText(), "MAX");
    EXPECT_FALSE(m_Desk->Upgrade(grinding, true));
    EXPECT_FALSE(m_Desk->Upgrade(grinding, false));
    EXPECT_TRUE(m_Raised.empty());
    EXPECT_EQ(Save().GetUpgradeLevel("Grinding"), last);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Money()), 100000);
}

TEST_F(DeskManagerTest, EqualOrdersKeepTheFileNameOrder)
{
    std::filesystem::remove_all(std::filesystem::path(m_Content.Path()) / "assets/Upgrades");
    // Enough upgrades for a sort that is not stable to mix the equal ones.
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i)
    {
        char name[8];
        // Two digits with a leading zero make the file-name order equal to the numeric one: U02
        // comes before U10, which U2 would not.
        std::snprintf(name, sizeof name, "U%02d", i);
        // Every third upgrade gets order 0 and the others 1, so both groups are scattered through
        // the file names and the sort has to move them.
        const int order = i % 3 == 0 ? 0 : 1;
        m_Content.Write(std::string("assets/Upgrades/") + name + ".json",
                        R"({"type": "UpgradeData", "m_SaveKey": ")" + std::string(name) +
                            R"(", "m_Order": )" + std::to_string(order) + R"(, "m_Steps": [{}]})");
        // i / 3 is the number of order 0 names already placed, so each goes right behind them: U06
        // lands at index 2, after U00 and U03. Names of order 1 go to the end, giving U00, U03 and
        // so on to U39, then U01, U02, U04.
        expected.insert(order == 0 ? expected.begin() + (i / 3) : expected.end(), name);
    }
    LaunchRecorded();
    std::vector<std::string> keys;
    for (const UpgradeData* upgrade : m_Desk->GetUpgrades())
        keys.push_back(upgrade->m_SaveKey);
    EXPECT_EQ(keys, expected);
}
