// Upgrade tables: levels read from the save, maximum and prices, values with their bonus and
// formats, machine tables with their barred steps, and the tables that content loading refuses.
#include "economy/EconomyFixture.h"

#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "upgrades/LevelUpgradeData.h"
#include "upgrades/UpgradeData.h"
#include "upgrades/UpgradeLinks.h"

using namespace Engine;

namespace
{
// Carried amounts; records what is spent.
struct FakeWallet : IUpgradeWallet
{
    // Keyed by the address of the currency asset, so a test fills it with the same Money() and
    // Stone() pointers that the tables name in their needs.
    std::map<const CurrencyData*, int> m_Amounts;
    bool HasCurrency(const CurrencyData* _Data, int _Amount) const override
    {
        // A currency that was never put in counts as 0, so an amount of 0 is still met. The lookup
        // uses find because operator[] would insert an entry and can't be called in a const
        // method.
        auto it = m_Amounts.find(_Data);
        return (it == m_Amounts.end() ? 0 : it->second) >= _Amount;
    }
    // Nothing stops the balance at zero: spending 5 from an absent currency leaves -5, so an
    // overspend shows up in the amounts a test compares.
    void SpendCurrency(const CurrencyData* _Data, int _Amount) override { m_Amounts[_Data] -= _Amount; }
};

// A "Stacking" table of 10, 20, 30, 40, 50; level n costs 10 × n money, level 1 also 3 stone.
const char* c_Stacking = R"({"type": "UpgradeData", "m_SaveKey": "Stacking", "m_Steps": [
    {"m_Value": 10},
    {"m_Value": 20, "m_Needs": [{"m_Data": "Currencies/Money", "m_Amount": 10},
                                {"m_Data": "Currencies/Stone", "m_Amount": 3}]},
    {"m_Value": 30, "m_Needs": [{"m_Data": "Currencies/Money", "m_Amount": 20}]},
    {"m_Value": 40, "m_Needs": []},
    {"m_Value": 50, "m_Needs": [{"m_Data": "Currencies/Money", "m_Amount": 40}]}]})";

// Two levels: the second barred until the third planet.
const char* c_Drill = R"({"type": "LevelUpgradeData", "m_SaveKey": "Drill", "m_Steps": [
    {"m_Values": [{"m_Upgrade": "MACHINE_FREQUENCY", "m_Value": 4}, {"m_Upgrade": "MACHINE_SPOTS", "m_Value": 6}]},
    {"m_Values": [{"m_Upgrade": "MACHINE_SPOTS", "m_Value": 10}, {"m_Upgrade": "MACHINE_FREQUENCY", "m_Value": 2}],
     "m_Need": {"m_Data": "Currencies/Money", "m_Amount": 50}, "m_MinLevelIndex": 3}]})";
} // namespace

// Runs each test on a launched game with the two tables above in its content folder. Tests hold a
// table by const pointer and change the save around it, since levels, bonuses and unlocks are kept
// in the save and not in the table.
class UpgradeTablesTest : public EconomyTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, then both files are written, then the game starts. Some
        // tests write further files after Launch and load those by name.
        EconomyTest::SetUp();
        m_Content.Write("assets/Upgrades/Stacking.json", c_Stacking);
        m_Content.Write("assets/Machines/Drill.json", c_Drill);
        Launch();
    }
    // The asset name is the path below assets/ without its .json ending.
    static const UpgradeData* Stacking() { return Content::Load<UpgradeData>("Upgrades/Stacking"); }
    static const LevelUpgradeData* Drill() { return Content::Load<LevelUpgradeData>("Machines/Drill"); }
    // Sets the game level that m_MinLevelIndex is compared with, through the same save key the
    // game uses.
    void SetGameLevel(int _Level) { Save().SaveToPlayerCache(SaveManager::c_LevelSaveKey, _Level); }
};

TEST_F(UpgradeTablesTest, LevelsFromTheSaveReachTheMaximumAtTheLastStep)
{
    const UpgradeData* table = Stacking();
    struct Case
    {
        // What is written to the save; m_Level is what the table makes of it, and the two differ
        // once the saved number is past the last step.
        int m_Saved;
        int m_Level;
        bool m_IsMax;
        float m_Value;
        const char* m_Text;
    };
    // Levels count from 0 but the text counts from 1, so level 1 reads "LVL2". The last of the
    // five steps, level 4, reads "MAX" instead of a number.
    const Case cases[] = {
        {0, 0, false, 10.f, "LVL1"},
        {1, 1, false, 20.f, "LVL2"},
        {4, 4, true, 50.f, "MAX"},
        {9, 4, true, 50.f, "MAX"}, // an edited save past the table reads as the last level
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Saved);
        // The table was fetched once before the loop, so each case passes only if the level is
        // read from the save on every call and not kept from loading.
        Save().SetUpgradeLevel("Stacking", c.m_Saved);
        EXPECT_EQ(table->GetLevel(), c.m_Level);
        EXPECT_EQ(table->IsMax(), c.m_IsMax);
        EXPECT_EQ(table->GetValue(), c.m_Value);
        EXPECT_EQ(table->GetLevelText(), c.m_Text);
        // With no format in the file a value prints as a whole number, hence the cast: 20.f is
        // expected as "20".
        EXPECT_EQ(table->GetCurrentValueFormated(), std::to_string(int(c.m_Value)));
    }

    // At the maximum nothing more is stored and no price is looked at.
    FakeWallet rich;
    // Far more than any step costs, so the refusal below can come only from the level being the
    // last one.
    rich.m_Amounts = {{Money(), 1000}, {Stone(), 1000}};
    Save().SetUpgradeLevel("Stacking", 4);
    EXPECT_FALSE(table->CanUpgrade(&rich));
    // Upgrade takes no wallet and returns nothing; the saved level is what shows that it did
    // nothing here.
    table->Upgrade();
    EXPECT_EQ(Save().GetUpgradeLevel("Stacking"), 4);
}

TEST_F(UpgradeTablesTest, ThePriceOfTheNextLevelIsCheckedAndSpentInFull)
{
    const UpgradeData* table = Stacking();
    FakeWallet wallet;
    // Level 1 costs 10 money and 3 stone. The money is exactly enough and the stone is not, so a
    // check that stopped at the first need would wrongly pass.
    wallet.m_Amounts = {{Money(), 10}, {Stone(), 2}};
    EXPECT_FALSE(table->CanUpgrade(&wallet)); // every need counts: one stone short
    wallet.m_Amounts[Stone()] = 3;
    ASSERT_TRUE(table->CanUpgrade(&wallet));
    // Checking, paying and raising the level are three separate calls, in this order. The price is
    // that of the level after the current one, so paying after Upgrade would ask for the 20 money
    // of level 2 instead of 10 money and 3 stone.
    table->SpendCurrencyNeeds(&wallet);
    table->Upgrade();
    EXPECT_EQ(wallet.m_Amounts[Money()], 0);
    EXPECT_EQ(wallet.m_Amounts[Stone()], 0);
    EXPECT_EQ(Save().GetUpgradeLevel("Stacking"), 1);
    EXPECT_EQ(table->GetLevelText(), "LVL2");

    // Level 3 has an empty price: it can be bought with nothing, even without a wallet.
    Save().SetUpgradeLevel("Stacking", 2);
    // The saved level is 2, so the price looked at is that of step 3, whose m_Needs is an empty
    // list. With no need to look up, the null wallet is not used.
    EXPECT_TRUE(table->CanUpgrade(nullptr));
    EXPECT_TRUE(table->GetNextNeeds().empty());
}

TEST_F(UpgradeTablesTest, TheBonusAddsToEveryLevelShown)
{
    const UpgradeData* table = Stacking();
    // The table is const: the bonus goes to the save under the key "Stacking". At level 0 it turns
    // 10 into 12, and the preview of level 1 from 20 into 22.
    table->AddBonus(2.f);
    EXPECT_EQ(table->GetValue(), 12.f);
    EXPECT_EQ(table->GetCurrentValueFormated(), "12");
    EXPECT_EQ(table->GetNextValueFormated(), "22");
    EXPECT_EQ(Save().GetUpgradeBonus("Stacking"), 2.f);
}

TEST_F(UpgradeTablesTest, ValueFormatsReplaceEveryPercentSign)
{
    struct Case
    {
        float m_Value;
        int m_Digits;
        const char* m_Format;
        const char* m_Text;
    };
    // 2.5 and 3.5 are exact in binary, so they are true ties: both round to the even whole number,
    // 2 and 4. A format without a percent sign comes back unchanged and the value is not shown at
    // all.
    const Case cases[] = {
        {2.5f, 0, "%", "2"}, // halves go to the even neighbour
        {3.5f, 0, "%", "4"},          {5.5f, 1, "% m/s", "5.5 m/s"},
        {5.f, 2, "%|%", "5.00|5.00"}, {7.f, 0, "no number", "no number"},
    };
    int i = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        // A new name for each case gives it a file and a save key of its own, so no case can be
        // answered with the table or the level of an earlier one.
        const std::string name = "Format" + std::to_string(i++);
        // The format is pasted into the JSON as it is, so a new case must not contain a quote or a
        // backslash. std::to_string writes six decimals, such as 2.500000, which JSON accepts.
        m_Content.Write("assets/Upgrades/" + name + ".json",
                        R"({"type": "UpgradeData", "m_SaveKey": ")" + name +
                            R"(", "m_Steps": [{"m_Value": )" + std::to_string(c.m_Value) +
                            R"(}], "m_ValueFormat": ")" + c.m_Format + R"(", "m_ValueFormatDigitCount": )" +
                            std::to_string(c.m_Digits) + "}");
        EXPECT_EQ(Content::Load<UpgradeData>("Upgrades/" + name)->GetValueFormated(0), c.m_Text);
    }
}

TEST_F(UpgradeTablesTest, MachinesKeepTheirOwnLevelAndUnlockByPosition)
{
    const LevelUpgradeData* table = Drill();
    // Same machine name, different x: the position is part of what identifies a machine in the
    // save.
    const glm::vec3 here(1.f, 0.f, 2.f), there(5.f, 0.f, 2.f);
    EXPECT_EQ(table->GetValue("Extractor", LevelUpgrade::MACHINE_SPOTS, here), 6.f);
    EXPECT_FALSE(table->IsUnlocked("Extractor", here));
    // The unlock is stored as 1 under save key, machine name and "_Unlocked" at that position. The
    // level has its own entry without the suffix, so unlocking doesn't change it.
    table->Unlock("Extractor", here);
    EXPECT_TRUE(table->IsUnlocked("Extractor", here));
    EXPECT_FALSE(table->IsUnlocked("Extractor", there));
    EXPECT_EQ(Save().GetObjectState("Drill_Extractor_Unlocked", here), 1);

    // The second step has m_MinLevelIndex 3; on a lower game level CanUpgrade would refuse however
    // much is carried.
    SetGameLevel(3);
    FakeWallet wallet;
    wallet.m_Amounts = {{Money(), 60}};
    ASSERT_TRUE(table->CanUpgrade("Extractor", here, &wallet));
    table->SpendCurrencyNeeds("Extractor", here, &wallet);
    table->Upgrade("Extractor", here);
    // 60 carried less the price of 50 leaves 10.
    EXPECT_EQ(wallet.m_Amounts[Money()], 10);
    EXPECT_EQ(Save().GetObjectState("Drill_Extractor", here), 1);
    EXPECT_EQ(table->GetLevel("Extractor", there), 0);
    // The values are found by type, whatever their order in the step.
    EXPECT_EQ(table->GetValue("Extractor", LevelUpgrade::MACHINE_SPOTS, here), 10.f);
    // Frequency is listed first in step 0 and second in step 1, so a lookup by index would return
    // 10 here.
    EXPECT_EQ(table->GetValue("Extractor", LevelUpgrade::MACHINE_FREQUENCY, here), 2.f);
    EXPECT_TRUE(table->IsMax("Extractor", here));
    // The machine is on its last step, so a further call leaves the saved level at 1.
    table->Upgrade("Extractor", here);
    EXPECT_EQ(table->GetLevel("Extractor", here), 1);
}

TEST_F(UpgradeTablesTest, AStepBarredOnTheGameLevelMakesTheMachineMax)
{
    const LevelUpgradeData* table = Drill();
    FakeWallet rich;
    rich.m_Amounts = {{Money(), 1000}};
    for (int level : {1, 2, 3, 4})
    {
        SCOPED_TRACE(level);
        SetGameLevel(level);
        // The machine at the origin stays on level 0 through the loop. On game levels 1 and 2 the
        // barred step counts as not there, so the machine reports its maximum; from 3 on the same
        // machine can be upgraded.
        EXPECT_EQ(table->IsMax("Extractor", {}), level < 3);
        EXPECT_EQ(table->CanUpgrade("Extractor", {}, &rich), level >= 3);
    }
    // m_Upgrade may be given as a number as well as a name: 0 is MACHINE_FREQUENCY and 1 is
    // MACHINE_SPOTS. Both must be present, or the table would be refused at load.
    m_Content.Write("assets/Machines/Free.json", R"({"type": "LevelUpgradeData", "m_SaveKey": "Free",
        "m_UnlockedAtStart": true, "m_Steps": [{"m_Values": [{"m_Upgrade": 0, "m_Value": 1},
        {"m_Upgrade": 1, "m_Value": 1}]}]})");
    // Unlock was not called for this table, so the answer comes from m_UnlockedAtStart and not
    // from the save.
    EXPECT_TRUE(Content::Load<LevelUpgradeData>("Machines/Free")->IsUnlocked("Extractor", {}));
}

TEST_F(UpgradeTablesTest, AValueMissingFromTheLevelIsLoggedAndReadsZero)
{
    // Content loading refuses such a table; one built in code still answers safely.
    LevelUpgradeData table;
    table.m_SaveKey = "Bare";
    // One step holding a frequency and no spot count, so the lookup by type runs to the end
    // without a match.
    table.m_Steps.push_back({{{LevelUpgrade::MACHINE_FREQUENCY, 3.f}}, {}, 0});
    // Has to exist before GetValue is called, so that the error falls within its lifetime.
    Log::Capture log;
    EXPECT_EQ(table.GetValue("Extractor", LevelUpgrade::MACHINE_SPOTS, {}), 0.f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Can't find any value for the upgrade of type MACHINE_SPOTS"));
}

TEST_F(UpgradeTablesTest, BrokenTablesAreRefusedAtLoadNamingTheField)
{
    // Left open on purpose: each case appends the amount and the closing braces.
    const std::string money = R"({"m_Data": "Currencies/Money", "m_Amount": )";
    // A complete, valid pair of values. Cases about something else use it so that the
    // missing-value checks pass and the intended field is the one reported.
    const std::string both =
        R"("m_Values": [{"m_Upgrade": 0, "m_Value": 2}, {"m_Upgrade": 1, "m_Value": 5}])";
    struct Case
    {
        const char* m_Type;
        std::string m_Fields;
        // A part of the expected message, not the whole of it.
        const char* m_Problem;
    };
    // Each entry breaks one rule. Indexes in the messages count from 0, so a negative price in the
    // second step is reported at m_Steps[1].m_Needs[0].m_Amount. The bounds differ by type: a
    // period of 0 is already too small, and a spot count of 0.4 is refused because it is below one
    // piece.
    const Case cases[] = {
        {"UpgradeData", R"("m_Steps": [{"m_Value": 1}])", "m_SaveKey"},
        {"UpgradeData", R"("m_SaveKey": "K")", "m_Steps: an upgrade needs at least its level 0"},
        {"UpgradeData", R"("m_SaveKey": "K", "m_Steps": [{}, {"m_Needs": [)" + money + "-5}]}]",
         "m_Steps[1].m_Needs[0].m_Amount: -5 must not be negative"},
        {"UpgradeData", R"("m_SaveKey": "K", "m_Steps": [{}, {"m_Needs": [{"m_Amount": 5}]}])",
         "m_Steps[1].m_Needs[0].m_Data"},
        {"UpgradeData", R"("m_SaveKey": "K", "m_Steps": [{}], "m_ValueFormatDigitCount": -1)",
         "m_ValueFormatDigitCount"},
        {"LevelUpgradeData", R"("m_Steps": [{)" + both + "}]", "m_SaveKey"},
        {"LevelUpgradeData", R"("m_SaveKey": "M", "m_Steps": [])", "m_Steps: a machine table needs"},
        {"LevelUpgradeData",
         R"("m_SaveKey": "M", "m_Steps": [{)" + both +
             R"(}, {"m_Values": [{"m_Upgrade": 0, "m_Value": 2}]}])",
         "m_Steps[1].m_Values: no MACHINE_SPOTS value"},
        {"LevelUpgradeData",
         R"("m_SaveKey": "M", "m_Steps": [{"m_Values": [{"m_Upgrade": 1, "m_Value": 2}]}])",
         "m_Steps[0].m_Values: no MACHINE_FREQUENCY value"},
        {"LevelUpgradeData",
         R"("m_SaveKey": "M", "m_Steps": [{"m_Values": [{"m_Upgrade": 0, "m_Value": 0}, {"m_Upgrade": 1, "m_Value": 5}]}])",
         "MACHINE_FREQUENCY must be a period above 0"},
        {"LevelUpgradeData",
         R"("m_SaveKey": "M", "m_Steps": [{"m_Values": [{"m_Upgrade": 0, "m_Value": 1}, {"m_Upgrade": 1, "m_Value": 0.4}]}])",
         "MACHINE_SPOTS must hold at least 1 piece"},
        {"LevelUpgradeData",
         R"("m_SaveKey": "M", "m_Steps": [{)" + both + "}, {" + both + R"(, "m_Need": )" + money + "-1}}]",
         "m_Steps[1].m_Need.m_Amount"},
    };
    int i = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Problem);
        const std::string name = "Broken/T" + std::to_string(i++);
        m_Content.Write("assets/" + name + ".json",
                        std::string(R"({"type": ")") + c.m_Type + "\", " + c.m_Fields + "}");
        try
        {
            // Must throw. The line after it is reached only when the table was accepted, and then
            // records the failure without ending the loop.
            Content::LoadAsset(name);
            ADD_FAILURE() << "loaded";
        }
        catch (const ContentError& _E)
        {
            EXPECT_NE(std::string(_E.what()).find(c.m_Problem), std::string::npos) << _E.what();
            // The message must also name the file, so that a content author can find it.
            EXPECT_NE(std::string(_E.what()).find("assets/" + name + ".json"), std::string::npos)
                << _E.what();
        }
    }
}
