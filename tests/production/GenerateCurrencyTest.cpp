// Extractors: locked until revived and paid, a piece every period into a stock that holds its period
// while full, drawn piece by piece, upgraded with the price carried or a rewarded video, sped up by
// the production factor, and filled while the game was closed.
#include "economy/EconomyFixture.h"

#include "camera/MainCamera.h"
#include "economy/NeedCurrency.h"
#include "platform/anim/Animator.h"
#include "platform/core/Layers.h"
#include "platform/core/WallClock.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "production/Extractor.h"
#include "production/GenerateCurrency.h"
#include "production/GenerateCurrencyUI.h"
#include "production/MachineLinks.h"
#include "production/ProductionSpeed.h"
#include "production/WorldUpgradeUI.h"
#include "revival/Revivable.h"
#include "upgrades/UpgradeLinks.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
// The frame length of these tests. Periods are checked one frame short of their end and one frame
// past it, for instance 1.9 s and 2.1 s for 2 s.
constexpr float c_Dt = 0.1f;

// Carried amounts of the astronaut; records what is spent.
struct FakeStack : Component, IUpgradeWallet
{
    // A currency without an entry counts as zero carried.
    std::map<const CurrencyData*, int> m_Amounts;
    bool HasCurrency(const CurrencyData* _Data, int _Amount) const override
    {
        auto it = m_Amounts.find(_Data);
        return (it == m_Amounts.end() ? 0 : it->second) >= _Amount;
    }
    // Subtracts without looking at the balance, so an amount can go below zero; that would show up
    // in the tests that expect exactly 0 afterwards.
    void SpendCurrency(const CurrencyData* _Data, int _Amount) override
    {
        m_Amounts[_Data] -= _Amount;
        // Listeners learn of a change only through this event. A test that writes m_Amounts itself
        // has to raise it too.
        onCurrencyChanged.Invoke();
    }
};

// Rewarded videos answered by the test.
struct FakeVideos : Component, IRewardedVideos
{
    // The names asked for, in order; an empty list proves that no video was offered for an
    // upgrade.
    std::vector<std::string> m_Asked;
    // Callbacks of the latest video only; the next ShowRV replaces them.
    std::function<void()> m_Displayed, m_Failed;
    // Stores the callbacks and runs neither, so a test can look at the state between the request
    // and its answer.
    void ShowRV(const std::string& _RVName, std::function<void()> _OnRVDisplayed,
                std::function<void()> _OnRVFailed, Ref<Component>) override
    {
        m_Asked.push_back(_RVName);
        m_Displayed = std::move(_OnRVDisplayed);
        m_Failed = std::move(_OnRVFailed);
    }
    // Answers the last video as the advert manager does: an absent callback is skipped.
    void Answer(bool _Rewarded) const
    {
        // The callbacks stay stored after the call, so answering twice would run the same one
        // again.
        if (const std::function<void()>& callback = _Rewarded ? m_Displayed : m_Failed)
            callback();
    }
};

// Period 2 s and 3 spots, then 1 s and 5 spots for 4 stone, then a last level for nothing.
const char* c_Table = R"({"type": "LevelUpgradeData", "m_SaveKey": "Drill", "m_Steps": [
    {"m_Values": [{"m_Upgrade": "MACHINE_FREQUENCY", "m_Value": 2}, {"m_Upgrade": "MACHINE_SPOTS", "m_Value": 3}]},
    {"m_Values": [{"m_Upgrade": "MACHINE_FREQUENCY", "m_Value": 1}, {"m_Upgrade": "MACHINE_SPOTS", "m_Value": 5}],
     "m_Need": {"m_Data": "Currencies/Stone", "m_Amount": 4}},
    {"m_Values": [{"m_Upgrade": "MACHINE_FREQUENCY", "m_Value": 1}, {"m_Upgrade": "MACHINE_SPOTS", "m_Value": 8}]}]})";

// Builds the machine's template with the given number of level materials. Three match the three
// steps of c_Table; two give the machine that must be refused.
std::string MachineTemplate(int _Materials)
{
    std::string materials;
    // Gives "Materials/Level0", "Materials/Level1" and so on, with a comma before each name but
    // the first.
    for (int i = 0; i < _Materials; ++i)
        materials += std::string(i ? ", " : "") + "\"Materials/Level" + std::to_string(i) + "\"";
    // Object paths are written from the template's root, which is why the component on Look still
    // says "Look/Broken". The material list is spliced in between the two raw strings.
    return R"({"name": "Drill", "components": [{"type": "Revivable"},
      {"type": "GenerateCurrency", "m_Revivable": ".", "m_CurrencyData": "Currencies/Stone", "m_NeedCurrency": "Unlock",
       "m_Extractor": "Look", "m_GenerateCurrencyUIPrefab": "UI/Stock", "m_UpgradeUIPrefab": "UI/Upgrade",
       "m_GenerateCurrencyUILocalPos": [0, 3, 0], "m_UpgradeSaveKey": "Drill", "m_UpgradeData": "Machines/Drill"}],
     "children": [
      {"name": "Look", "components": [{"type": "Extractor", "m_BrokenRenderer": "Look/Broken",
        "m_RepairedModel": "Look/Working", "m_RepairedRenderer": "Look/Working", "m_CollectAnimators": ["Look/Working"],
        "m_RepairedMaterials": [)" +
           materials + R"(], "m_DeadMat": "Materials/Dead", "m_RevivedMat": "Materials/Revived",
        "m_LevelUpSpeedFactor": 3, "m_LevelUpDuration": 1}],
       "children": [{"name": "Broken", "components": [{"type": "MeshRenderer"}]},
                    {"name": "Working", "components": [{"type": "MeshRenderer"}, {"type": "Animator"}]}]},
      {"name": "Unlock", "components": [{"type": "NeedCurrency", "m_Needs": [{"m_Data": "Currencies/Stone", "m_Count": 2}]}]}]})";
}
} // namespace

// Each test gets the machine's table, materials and templates in SetUp, then starts one or more
// runs with LaunchMachine. A machine produces only once it is revived and paid, so most tests call
// LaunchMachine, Unlock and Run in that order.
class GenerateCurrencyTest : public EconomyTest
{
protected:
    // Stock and unlock state are saved under a key and this place, so every launch must put the
    // machine here to find them again.
    const glm::vec3 c_Where{6.f, 0.f, -3.f};
    // Renewed by LaunchMachine, like the three pointers below; none of them may be used across a
    // Quit.
    GenerateCurrency* m_Machine = nullptr;
    FakeStack* m_Stack = nullptr;
    FakeVideos* m_Videos = nullptr;
    MainCamera* m_Camera = nullptr;
    // How often the current machine raised its events; set back to zero at each launch.
    int m_Upgrades = 0, m_Picks = 0;
    Subscriptions m_Subscriptions;

    void SetUp() override
    {
        EconomyTest::SetUp();
        // Must be there before any machine is loaded, since the template refers to this table and
        // its number of levels is checked against the materials.
        m_Content.Write("assets/Machines/Drill.json", c_Table);
        for (const char* name : {"Level0", "Level1", "Level2", "Dead", "Revived"})
            m_Content.Write(std::string("assets/Materials/") + name + ".json",
                            R"({"type": "MaterialAsset"})");
        m_Content.Write("templates/Machines/Drill.json", MachineTemplate(3));
        // The rising text takes 1 s and rests at y = 50; the panel test relies on both.
        m_Content.Write("templates/UI/Stock.json", R"({"name": "Stock", "scale": 0.01,
          "components": [{"type": "GenerateCurrencyUI", "m_Container": "Panel", "m_CurrencyIcon": "Panel/Icon",
            "m_CurrencyAmount": "Panel/Amount", "m_BackImage": "Panel", "m_UpgradeText": ["Up"], "m_GoingUpDuration": 1,
            "m_DelayBetweenText": 0.2, "m_ScaleFactor": 2, "m_NormalColor": "#000000", "m_GoldenColor": "#ffd23f"}],
          "children": [{"name": "Panel", "components": [{"type": "Image"}],
                        "children": [{"name": "Icon", "components": [{"type": "Image"}]},
                                     {"name": "Amount", "components": [{"type": "Text"}]}]},
                       {"name": "Up", "position": [0, 50, 0], "components": [{"type": "Text"}]}]})");
        m_Content.Write("templates/UI/Upgrade.json", R"({"name": "Upgrade", "scale": 0.01,
          "components": [{"type": "WorldUpgradeUI", "m_Container": "Panel", "m_Button": "Panel/Button",
            "m_ButtonImage": "Panel/Button", "m_Level": "Panel/Level", "m_CurrencyIcon": "Panel/Icon",
            "m_CurrencyPrice": "Panel/Price", "m_RVContainer": "Panel/Badge", "m_NormalButtonSprite": "Upgrade",
            "m_RVButtonSprite": "RV"}],
          "children": [{"name": "Panel", "children": [
            {"name": "Button", "components": [{"type": "UIRect"}, {"type": "Image"}, {"type": "Button"}]},
            {"name": "Level", "components": [{"type": "Text"}]}, {"name": "Icon", "components": [{"type": "Image"}]},
            {"name": "Price", "components": [{"type": "Text"}]}, {"name": "Badge"}]}]})");
    }
    void TearDown() override
    {
        // The offset is shared by the whole process, so one left behind would shift the clock of
        // the tests that follow.
        WallClock::SetOffset(std::chrono::seconds(0));
        EconomyTest::TearDown();
    }

    // A new launch with the machine, the astronaut's stack, the videos and the camera.
    void LaunchMachine(bool _Revive = true, const std::function<void()>& _Extra = {})
    {
        // The optional extras come first and the machine last, so the wallet, the videos, the
        // camera and any production speed exist when it is created.
        Launch(
            [&]
            {
                if (_Extra)
                    _Extra();
                m_Stack = Add<FakeStack>("Astronaut");
                m_Videos = Add<FakeVideos>("AdManager");
                m_Camera = Add<MainCamera>("MainCamera");
                m_Machine = Instantiate(Template("Machines/Drill"), c_Where, glm::quat(1.f, 0.f, 0.f, 0.f))
                                ->GetComponent<GenerateCurrency>();
            });
        m_Upgrades = m_Picks = 0;
        // Lets go of the previous machine's events before the new one's are subscribed, and before
        // the first frame so that none is missed.
        m_Subscriptions.Clear();
        m_Subscriptions += m_Machine->onUpgrade.Subscribe([this] { ++m_Upgrades; });
        m_Subscriptions += m_Machine->onPickCurrency.Subscribe([this] { ++m_Picks; });
        Step(1, c_Dt);
        // Passing false leaves the machine dormant, for tests that revive it themselves or never.
        if (_Revive)
            GetRevivable()->Revive(true);
    }
    Revivable* GetRevivable() const { return m_Machine->GetComponent<Revivable>(); }
    NeedCurrency* Need() const { return m_Machine->m_NeedCurrency.Get(); }
    Extractor* Look() const { return m_Machine->m_Extractor.Get(); }
    // Pays the price of 2 stones as two pieces of one. The machine must have been revived, because
    // its price is disabled until then.
    void Unlock()
    {
        for (int i = 0; i < 2; ++i)
        {
            Currency* piece = Currency::Create(Stone(), c_Where);
            piece->SetPassive();
            Need()->GiveCurrency(piece, 1);
        }
    }
    std::string StockText() const { return m_Machine->GetStockUI()->m_CurrencyAmount->GetText(); }
    // Reads the save, not the machine, under the same key and place that the closed-game test
    // writes to.
    int SavedStock() { return Save().GetObjectCurrencyQuantity("Drill", c_Where); }
    // Runs whole seconds of game time.
    void Run(float _Seconds) { Step(int(_Seconds / c_Dt + 0.5f), c_Dt); }
};

TEST_F(GenerateCurrencyTest, DormantThenLockedThenUnlockedByItsPrice)
{
    LaunchMachine(false);
    // Before its revival the machine asks nothing and shows neither panel, only its broken model.
    EXPECT_FALSE(Need()->IsEnabled());
    EXPECT_FALSE(m_Machine->GetStockUI()->IsEnabled());
    EXPECT_FALSE(m_Machine->GetUpgradeUI()->IsEnabled());
    EXPECT_TRUE(Look()->m_BrokenRenderer->IsEnabled());

    GetRevivable()->Revive(false);
    EXPECT_TRUE(Need()->IsEnabled()) << "revived, it asks its price";
    EXPECT_FALSE(m_Machine->IsGenerating());
    // Time enough for two periods of 2 s, yet a machine that is not paid for produces nothing.
    Run(5.f);
    EXPECT_EQ(m_Machine->GetCount(), 0);

    Unlock();
    // No frame has run since the last piece was given: the unlocking, the layer, the model and the
    // panel all change within that call.
    EXPECT_TRUE(m_Machine->IsGenerating());
    EXPECT_EQ(m_Machine->GetGameObject()->GetLayer(), Layers::Get("CollectCurrency"));
    EXPECT_FALSE(Look()->m_BrokenRenderer->IsEnabled());
    EXPECT_TRUE(Look()->m_RepairedModel->IsActiveSelf());
    EXPECT_TRUE(m_Machine->GetStockUI()->IsEnabled());
    EXPECT_EQ(StockText(), "0/3");

    // The next launch finds it unlocked: no price, producing at once.
    Quit();
    // LaunchMachine revives it again but nothing is paid this time; the unlocking comes from the
    // save.
    LaunchMachine();
    EXPECT_TRUE(m_Machine->IsUnlocked());
    EXPECT_TRUE(m_Machine->IsGenerating());
    EXPECT_FALSE(Need()->IsEnabled());
    nlohmann::json entry;
    m_Machine->WriteState(entry);
    // Compares the whole entry, so a key added to the dump fails here as well as a missing one.
    EXPECT_EQ(entry,
              nlohmann::json::parse(
                  R"({"currency": "Stone", "level": 0, "unlocked": true, "stock": 0, "capacity": 3})"));
}

TEST_F(GenerateCurrencyTest, AFullStockHoldsItsPeriodUntilAPieceIsDrawn)
{
    LaunchMachine();
    Unlock();
    // 19 frames, just short of the first period of 2 s; two more pass it.
    Run(1.9f);
    EXPECT_EQ(m_Machine->GetCount(), 0);
    Run(0.2f);
    EXPECT_EQ(m_Machine->GetCount(), 1);
    // The save follows each piece made, without waiting for the game to close.
    EXPECT_EQ(SavedStock(), 1);
    // Long enough for five more pieces, so only the capacity can hold the count at 3.
    Run(10.f);
    EXPECT_EQ(m_Machine->GetCount(), 3) << "capacity 3";
    EXPECT_EQ(StockText(), "3/3");

    // Full for ten seconds: the next piece still takes a whole period from the draw.
    Currency* piece = m_Machine->PickCurrency();
    ASSERT_TRUE(piece);
    EXPECT_TRUE(piece->IsPassive());
    EXPECT_EQ(piece->GetGameObject()->GetPosition(), c_Where);
    EXPECT_EQ(m_Picks, 1);
    EXPECT_EQ(SavedStock(), 2);
    EXPECT_EQ(StockText(), "2/3");
    // Had the period gone on running behind the full stock, the replacement would have come before
    // these 1.9 s were over.
    Run(1.9f);
    EXPECT_EQ(m_Machine->GetCount(), 2);
    Run(0.2f);
    EXPECT_EQ(m_Machine->GetCount(), 3);
}

TEST_F(GenerateCurrencyTest, AnEmptyStockGivesNothing)
{
    LaunchMachine();
    Unlock();
    EXPECT_FALSE(m_Machine->HasCurrency());
    // Counted beforehand rather than expected to be zero, so pieces left from the unlocking cannot
    // disturb the comparison.
    const int pieces = CountObjects("Stone");
    EXPECT_EQ(m_Machine->PickCurrency(), nullptr);
    EXPECT_EQ(m_Picks, 0);
    EXPECT_EQ(CountObjects("Stone"), pieces) << "no piece made";
    EXPECT_EQ(SavedStock(), 0);
}

TEST_F(GenerateCurrencyTest, TheProductionFactorScalesThePeriodAndGildsTheStock)
{
    ProductionSpeed* speed = nullptr;
    // Added as an extra so that it is there before the machine is.
    LaunchMachine(true, [&] { speed = Add<ProductionSpeed>("ProductionSpeed"); });
    Unlock();
    // Turns the 2 s period into 2 × 0.5 = 1 s and recolours the panel at once, with no frame in
    // between.
    speed->SetFactor(0.5f);
    EXPECT_EQ(m_Machine->GetStockUI()->m_BackImage->GetColour(), m_Machine->GetStockUI()->m_GoldenColor);
    Run(1.05f);
    EXPECT_EQ(m_Machine->GetCount(), 1) << "the period halves while the bonus runs";
    speed->SetFactor(1.f);
    EXPECT_EQ(m_Machine->GetStockUI()->m_BackImage->GetColour(), m_Machine->GetStockUI()->m_NormalColor);
    // At the bonus rate of 1 s a second piece would be out by now; at the normal 2 s it needs the
    // 0.6 s below as well.
    Run(1.5f);
    EXPECT_EQ(m_Machine->GetCount(), 1);
    Run(0.6f);
    EXPECT_EQ(m_Machine->GetCount(), 2);
}

TEST_F(GenerateCurrencyTest, UpgradesArePaidFromTheStackOrByARewardedVideo)
{
    LaunchMachine();
    Unlock();
    WorldUpgradeUI* panel = m_Machine->GetUpgradeUI();
    ASSERT_TRUE(panel->IsEnabled());
    // Groups what the panel displays, so that one comparison covers the level, the price, the
    // button's look and the video badge.
    struct Shown
    {
        std::string level, price, sprite;
        bool badge;
        bool operator==(const Shown&) const = default;
    };
    auto shown = [&]
    {
        return Shown{panel->m_Level->GetText(), panel->m_CurrencyPrice->GetText(),
                     panel->m_ButtonImage->GetSprite(), panel->m_RVContainer->IsActiveSelf()};
    };
    // The label counts from 1 while GetLevel counts from 0, and the price is that of the next step
    // in the table.
    EXPECT_EQ(shown(), (Shown{"LVL 1", "4", "RV", true})) << "4 stone not carried: the video is offered";
    EXPECT_EQ(panel->m_CurrencyIcon->GetSprite(), Stone()->m_Icon);
    // Writing the map does not notify anyone, so the event is raised by hand to make the panel
    // look again.
    m_Stack->m_Amounts[Stone()] = 4;
    m_Stack->onCurrencyChanged.Invoke();
    EXPECT_EQ(shown(), (Shown{"LVL 1", "4", "Upgrade", false}));

    // Raises the panel's event directly in place of a press on the button.
    panel->onUpgradeButton.Invoke();
    EXPECT_EQ(m_Stack->m_Amounts[Stone()], 0);
    EXPECT_EQ(m_Upgrades, 1);
    EXPECT_EQ(m_Machine->GetLevel(), 1);
    // The second row of the table: 5 spots and a period of 1 s.
    EXPECT_EQ(m_Machine->GetMaxCapacity(), 5);
    EXPECT_EQ(m_Machine->GetGenFrequency(), 1.f);
    EXPECT_EQ(StockText(), "0/5");
    EXPECT_TRUE(m_Machine->GetStockUI()->IsPlayingUpgrade());
    EXPECT_TRUE(m_Videos->m_Asked.empty());

    // The last level is free but asked through the button: nothing carried is needed, no video.
    panel->onUpgradeButton.Invoke();
    EXPECT_EQ(m_Machine->GetLevel(), 2);
    EXPECT_FALSE(panel->IsEnabled()) << "at the maximum the panel goes";
    // The event can still be raised on the hidden panel; at the last level it must neither upgrade
    // nor ask for a video, so the count stays at 2.
    panel->onUpgradeButton.Invoke();
    EXPECT_EQ(m_Upgrades, 2);
    EXPECT_TRUE(m_Videos->m_Asked.empty());
}

TEST_F(GenerateCurrencyTest, ARewardedUpgradeRaisesOnUpgradeOnceAndAFailedOneNothing)
{
    LaunchMachine();
    Unlock();
    // The stack is empty, so the request goes to a video and the level waits for its answer.
    m_Machine->GetUpgradeUI()->onUpgradeButton.Invoke();
    ASSERT_EQ(m_Videos->m_Asked, std::vector<std::string>{"RVMachineUpgrade"});
    m_Videos->Answer(false);
    EXPECT_EQ(m_Upgrades, 0);
    EXPECT_EQ(m_Machine->GetLevel(), 0);

    // After a failed video the machine can ask again, and only the rewarded answer raises the
    // level.
    m_Machine->GetUpgradeUI()->onUpgradeButton.Invoke();
    m_Videos->Answer(true);
    EXPECT_EQ(m_Upgrades, 1);
    EXPECT_EQ(m_Machine->GetLevel(), 1);
    // A video that also charged the price would leave -4 here.
    EXPECT_EQ(m_Stack->m_Amounts[Stone()], 0) << "the video's level is free";
    // The level-up speeds the working animators up, then brings them back.
    Run(0.6f);
    // 0.6 s into a level-up of 1 s the animators run at the template's factor of 3; 2 s later they
    // are back at 1.
    EXPECT_FLOAT_EQ(Look()->GetCollectSpeed(), 3.f);
    Run(2.f);
    EXPECT_FLOAT_EQ(Look()->GetCollectSpeed(), 1.f);
}

TEST_F(GenerateCurrencyTest, OfflineProductionCountsTheWholeTimeClosedUpToTheCapacity)
{
    // Seconds closed, period, stock when saved and the stock expected on return, for a capacity of
    // 10.
    struct Case
    {
        int64_t m_Seconds;
        float m_Period;
        int32_t m_Stock;
        int32_t m_Expected;
    };
    // The time closed is cut into steps of 50 s, and the period is counted in those steps, so five
    // hours are 360 steps and fall short of a period of 600. The last case gives over 40 billion
    // pieces, too many for 32 bits, and must still end at the capacity.
    const Case cases[] = {
        {1000, 2.f, 3, 10},               // 3 + ⌊⌊1000 ÷ 50⌋ ÷ 2⌋ = 13, capped
        {1000, 8.f, 3, 5},                // 3 + ⌊20 ÷ 8⌋
        {5 * 3600, 600.f, 3, 3},          // five hours of a slow machine make nothing, not a full stock
        {2 * 86400 + 1000, 2000.f, 3, 4}, // whole days count: ⌊3476 ÷ 2000⌋
        {49, 1.f, 3, 3},                  // less than one offline step
        {0, 2.f, 3, 3},
        {-1000, 2.f, 3, 3},  // a clock set back takes nothing away
        {1000, 2.f, 12, 12}, // above the capacity (an edited save) stays as it was
        {int64_t(1) << 40, 0.5f, 0, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Seconds);
        // Needs no launched machine, as the function works from its arguments alone.
        EXPECT_EQ(GenerateCurrency::GetOfflineStock(c.m_Seconds, c.m_Period, c.m_Stock, 10), c.m_Expected);
    }
}

TEST_F(GenerateCurrencyTest, TheStockGrewWhileTheGameWasClosed)
{
    LaunchMachine();
    Unlock();
    // Pieces come at 2 s and 4 s, which leaves one free spot for the time closed.
    Run(4.1f);
    ASSERT_EQ(SavedStock(), 2);
    Quit();

    // 150 s later: ⌊⌊150 ÷ 50⌋ ÷ 2⌋ = one more (the saved date counts whole seconds).
    WallClock::SetOffset(std::chrono::seconds(150));
    // Runs a single frame of 0.1 s, too little for a period, so the third piece can only come from
    // the time closed.
    LaunchMachine();
    EXPECT_EQ(m_Machine->GetCount(), 3);
    EXPECT_EQ(StockText(), "3/3");
    Quit();

    // A locked machine makes nothing while closed.
    Save().SaveObjectCurrencyQuantity("Drill", c_Where, 0);
    // Clears the unlocking at the machine's place; without this the machine would come back paid.
    Save().SetObjectState("Drill_Drill_Unlocked", c_Where, 0);
    Quit();
    // Replaces the earlier offset of 150 s. Nearly 2000 offline steps would fill an unlocked
    // machine's 3 spots many times over.
    WallClock::SetOffset(std::chrono::seconds(100000));
    LaunchMachine(false);
    EXPECT_EQ(m_Machine->GetCount(), 0);
}

TEST_F(GenerateCurrencyTest, PanelsKeepTheirSizeUnderZoomAndRisingTextsGoBack)
{
    LaunchMachine();
    Unlock();
    // The list type is spelled out because the two panels are of different classes and only their
    // common base lets one loop handle both.
    for (FollowCameraPanel* panel :
         std::initializer_list<FollowCameraPanel*>{m_Machine->GetStockUI(), m_Machine->GetUpgradeUI()})
    {
        // The zoom factor applies to this base, not to the current scale, so going to 2 and back
        // to 1 gives exactly the starting size.
        const glm::vec3 base = panel->GetBaseScale();
        m_Camera->onZoomFactorChanged.Invoke(2.f);
        EXPECT_EQ(panel->GetGameObject()->GetLocalScale(), base * 2.f);
        m_Camera->onZoomFactorChanged.Invoke(1.f);
        EXPECT_EQ(panel->GetGameObject()->GetLocalScale(), base);
    }

    GenerateCurrencyUI* stock = m_Machine->GetStockUI();
    GameObject* text = stock->m_UpgradeText[0].Get();
    // Both places are noted before the first rise: the local one to check the return, the world
    // one to check the climb.
    const glm::vec3 rest = text->GetLocalPosition();
    const glm::vec3 restWorld = text->GetPosition();
    stock->PlayUpgrade();
    Run(0.5f);
    EXPECT_TRUE(text->IsActiveSelf());
    EXPECT_GT(text->GetPosition().y, restWorld.y);
    // A second upgrade in mid-rise starts from the text's place, not from where it got to.
    stock->PlayUpgrade();
    // Outlasts the restarted rise of 1 s. If the second upgrade had taken the half-risen place as
    // its start, the text would come to rest too high.
    Run(1.5f);
    EXPECT_FALSE(text->IsActiveSelf());
    EXPECT_EQ(text->GetLocalPosition(), rest);
    EXPECT_EQ(text->GetLocalScale(), glm::vec3(1.f));
    EXPECT_FALSE(stock->IsPlayingUpgrade());
}

TEST_F(GenerateCurrencyTest, AnExtractorWithoutAMaterialForEveryLevelIsRefused)
{
    // Two materials against the three levels of the table in SetUp; the rest of the template is
    // the same as the accepted one.
    m_Content.Write("templates/Machines/Short.json", MachineTemplate(2));
    Launch();
    try
    {
        Content::LoadTemplate("Machines/Short");
        // Reached only when the load throws nothing, which would let the test pass without
        // checking anything.
        ADD_FAILURE() << "loaded";
    }
    catch (const ContentError& _Error)
    {
        // The message must name the field and both counts, so whoever edits the content can see
        // what to add.
        EXPECT_NE(std::string(_Error.what()).find("m_RepairedMaterials has 2 materials for the 3 levels"),
                  std::string::npos)
            << _Error.what();
    }
}
