// The desk screen as the game ships it (its templates and the game's upgrade tables) with the real
// astronaut and its stack: opening from the desk and from the HUD, every way of closing it, the shop's
// sales, and the upgrade buttons' looks, purchases and rewarded videos.
#include "player/PlayerTestFixture.h"

#include "bonus/AdManager.h"
#include "camera/MainCamera.h"
#include "economy/CurrencyLine.h"
#include "platform/app/StateDump.h"
#include "platform/device/AdSdk.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "ui/DeskView.h"
#include "ui/ShopLine.h"
#include "ui/UpgradeButton.h"

#include <filesystem>
#include <fstream>

using namespace Engine;

namespace
{
// The HUD's flying amounts: each is held until the test lands it.
struct FakeFeedback : Component, ICurrencyFeedback
{
    // Records the arguments of one call, so tests can check the currency, the amount and where the
    // flight starts.
    struct Flight
    {
        const CurrencyData* m_Currency;
        int m_Amount;
        bool m_WorldPos;
        glm::vec3 m_From;
    };
    std::vector<Flight> m_Flights;

    // Pays nothing. This keeps the moment of sale apart from the moment of payment, which the sale
    // test checks separately.
    void PlayCurrencyBonus(const CurrencyData* _Currency, int _Amount, bool _WorldPos,
                           glm::vec3 _From) override
    {
        m_Flights.push_back({_Currency, _Amount, _WorldPos, _From});
    }
    // Pays every recorded flight to the player and then forgets them, so a second call cannot pay
    // twice and m_Flights holds only what was sold since the last landing.
    void LandAll()
    {
        for (const Flight& flight : m_Flights)
            Player::Instance()->GiveCurrency(flight.m_Currency, flight.m_Amount, false, false,
                                             glm::vec3(0.f));
        m_Flights.clear();
    }
};

// Returns the whole file as bytes; binary mode avoids newline translation. A file that cannot be
// opened gives an empty string rather than an error, so a wrong path shows up later, when the
// content is used.
std::string ReadSource(const std::filesystem::path& _Path)
{
    std::ifstream in(_Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

// Copies the shipped templates and upgrade tables into the test content, then launches the player
// with that desk screen, a camera, an ad manager and the fake feedback. Expected prices, values
// and counts therefore follow the shipped tables and must change with them.
class DeskViewTest : public PlayerTest
{
protected:
    DeskView* m_View = nullptr;
    FakeFeedback* m_Feedback = nullptr;
    MainCamera* m_Camera = nullptr;

    void SetUp() override
    {
        PlayerTest::SetUp();
        Ads::Reset();
        Input::SetScreenSize({1080.f, 1920.f});
        const std::filesystem::path source = std::filesystem::path(AIRLANDS_SOURCE_DIR) / "content";
        // Every shipped upgrade file is copied, so adding one to the game also changes the button
        // count that a test below expects.
        for (const auto& entry : std::filesystem::directory_iterator(source / "assets/Upgrades"))
            m_Content.Write("assets/Upgrades/" + entry.path().filename().string(), ReadSource(entry.path()));
        for (const char* name : {"Desk", "DeskShopLine", "DeskUpgradeButton", "DeskNeedLine"})
            m_Content.Write(std::string("templates/UI/") + name + ".json",
                            ReadSource(source / "templates/UI" / (std::string(name) + ".json")));
        // Crystal is kept on death and sells.
        m_Content.Write("assets/Currencies/Crystal.json", R"({"type": "CurrencyData", "m_SaveKey": "Crystal",
            "m_Prefab": "Pieces/Crystal", "m_IsHardCurrency": true, "m_IsLosable": false, "m_CanBeSold": true,
            "m_SellingPrice": 5})");
        // Must be set before LaunchPlayer; this fixture creates its own desk screen from the
        // shipped template in the callback.
        m_WithDeskView = false;
        LaunchPlayer(
            [this]
            {
                GameObject* ui = Create("UI");
                ui->AddComponent<UI::Canvas>();
                m_View = Instantiate(Template("UI/Desk"), ui)->GetComponent<DeskView>();
                m_Feedback = Add<FakeFeedback>("Feedback");
                Add<AdManager>("AdManager");
                m_Camera = Add<MainCamera>("MainCamera");
            });
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use
        // a null view.
        ASSERT_NE(m_View, nullptr);
        StepFor(0.1f);
    }
    void TearDown() override
    {
        Ads::Reset();
        PlayerTest::TearDown();
    }

    // Finds a button by the save key of its upgrade, not by its place on the screen. An unknown
    // key gives null, so callers assert on the result first.
    UpgradeButton* ButtonOf(const std::string& _Key) const
    {
        for (UpgradeButton* button : m_View->GetUpgradeButtons())
            if (button->GetUpgradeData()->m_SaveKey == _Key)
                return button;
        return nullptr;
    }
    static std::string TextOf(const Ref<UI::Text>& _Text) { return _Text->GetText(); }
    static bool IsShown(const GameObject* _Object) { return _Object->IsActiveInHierarchy(); }
    // Raises the event directly, with no pointer input or hit test. This also lets a test click a
    // button whose object is hidden.
    static void Click(const Ref<UI::Button>& _Button) { _Button->onClick.Invoke(); }
    // Opens the desk from the HUD (_FromUI) or by stopping in its zone, and lets the screen fade in.
    void Open(bool _FromUI)
    {
        // Goes through the player rather than the view, so the player's own desk state is set as
        // it would be in play.
        m_Player->EnableDesk(true, _FromUI);
        StepFor(0.7f);
    }
    // Reads the screen's state through the dump, so these tests also fix the "desk" entry's exact
    // keys and values.
    nlohmann::json Desk() const { return DumpState()["desk"]; }
};

TEST_F(DeskViewTest, AtTheDeskBothTabsOpenOnTheUpgradesFromTheHudOnlyTheShop)
{
    // A closed desk still reports a tab, so "tab" alone does not say that the screen is open.
    EXPECT_EQ(Desk(), nlohmann::json::parse(R"({"open": false, "tab": "upgrade"})"));
    Open(false);
    EXPECT_EQ(Desk(), nlohmann::json::parse(R"({"open": true, "tab": "upgrade"})"));
    EXPECT_TRUE(IsShown(m_View->m_UpgradePanel.Get()));
    EXPECT_FALSE(IsShown(m_View->m_ShopPanel.Get()));
    EXPECT_TRUE(IsShown(m_View->m_ShopButton->GetGameObject()));
    EXPECT_EQ(m_View->m_UpgradeButtonImage->GetColour(), m_View->m_SelectedPanelColor);

    Click(m_View->m_ShopButton);
    EXPECT_EQ(Desk()["tab"], "shop");
    EXPECT_TRUE(IsShown(m_View->m_ShopPanel.Get()));
    EXPECT_FALSE(IsShown(m_View->m_UpgradePanel.Get()));
    EXPECT_EQ(m_View->m_ShopButtonImage->GetColour(), m_View->m_SelectedPanelColor);
    EXPECT_EQ(m_View->m_UpgradeButtonImage->GetColour(), m_View->m_UnselectedPanelColor);

    // The screen is closed and given time to fade before the second opening, so the HUD case
    // starts from a closed desk.
    Click(m_View->m_ShopCloseButton);
    StepFor(0.5f);
    Open(true);
    EXPECT_EQ(Desk(), nlohmann::json::parse(R"({"open": true, "tab": "shop"})"));
    // Both tab buttons are hidden, which leaves no way from the HUD's shop to the upgrades.
    EXPECT_FALSE(IsShown(m_View->m_ShopButton->GetGameObject()));
    EXPECT_FALSE(IsShown(m_View->m_UpgradeButton->GetGameObject()));
}

// However the screen closes, the astronaut leaves the desk, the camera leaves the desk view, and the
// astronaut walks again.
TEST_F(DeskViewTest, EveryWayOfClosingGivesTheAstronautBack)
{
    struct Case
    {
        const char* m_Way;
        bool m_FromUI;
    };
    // "upgrade close" has no HUD row because opening from the HUD shows only the shop.
    for (const Case& c : {Case{"shop close", true}, Case{"shop close", false}, Case{"upgrade close", false},
                          Case{"hidden", true}, Case{"hidden", false}})
    {
        // Names the row in every failure below, since all rows share the same lines.
        SCOPED_TRACE(std::string(c.m_Way) + (c.m_FromUI ? " from the HUD" : " at the desk"));
        Open(c.m_FromUI);
        ASSERT_TRUE(m_Player->IsOnDesk());
        ASSERT_FALSE(m_Hud->AreButtonsEnabled());
        // Only at the desk itself does the camera take the desk view.
        EXPECT_EQ(m_Camera->GetCamOffset(), c.m_FromUI ? m_Camera->m_InGameOffset : m_Camera->m_DeskOffset);
        // The cast to std::string compares the text; two const char pointers would be compared by
        // address.
        if (std::string(c.m_Way) == "shop close")
        {
            // At the desk the screen opens on the upgrades, so the shop tab has to be chosen
            // first. From the HUD the shop is already showing.
            Click(m_View->m_ShopButton);
            Click(m_View->m_ShopCloseButton);
        }
        else if (std::string(c.m_Way) == "upgrade close")
            Click(m_View->m_UpgradeCloseButton);
        else
            m_View->Hide();
        // Closing takes time, so the checks wait before looking at the view, the player and the
        // camera.
        StepFor(0.7f);
        EXPECT_FALSE(m_View->IsVisible());
        EXPECT_FALSE(m_Player->IsOnDesk());
        EXPECT_TRUE(m_Hud->AreButtonsEnabled());
        EXPECT_EQ(m_Camera->GetCamOffset(), m_Camera->m_InGameOffset);
        const glm::vec3 before = Position();
        // A real push proves that control is back, beyond the flags above. It is released again so
        // that the next row does not open the desk with the stick still held.
        Push({1.f, 0.f});
        StepFor(0.3f);
        Release();
        StepFor(0.1f);
        EXPECT_GT(Position().x - before.x, 0.5f) << "the astronaut walks again";
    }
}

TEST_F(DeskViewTest, ASaleTakesExactlyWhatIsSoldAndPaysWhenTheMoneyLands)
{
    m_Stack->GiveCurrency(Stone(), 25);  // losable
    m_Stack->GiveCurrency(Crystal(), 3); // kept on death: a clear would leave it carried
    Open(true);
    ShopLine* stone = m_View->GetShopLine(Stone());
    ASSERT_NE(stone, nullptr);
    EXPECT_TRUE(IsShown(stone->GetGameObject()));
    EXPECT_EQ(TextOf(stone->m_FromCurrencyAmount), "25");
    // 25 stones at 2 money each make 50.
    EXPECT_EQ(TextOf(stone->m_ToCurrencyAmount), "50");
    EXPECT_FALSE(IsShown(m_View->m_NoResourceGo.Get()));

    Click(stone->m_SellButton);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Stone()), 0);
    EXPECT_FALSE(IsShown(stone->GetGameObject()));
    EXPECT_EQ(TextOf(stone->m_FromCurrencyAmount), "0");
    EXPECT_EQ(TextOf(stone->m_ToCurrencyAmount), "0");
    ASSERT_EQ(m_Feedback->m_Flights.size(), 1u);
    // A reference into m_Flights: it is valid only until LandAll clears the list, so every check
    // on it comes before that.
    const FakeFeedback::Flight& flight = m_Feedback->m_Flights[0];
    EXPECT_EQ(flight.m_Currency, Money());
    EXPECT_EQ(flight.m_Amount, 50);
    EXPECT_FALSE(flight.m_WorldPos) << "the money flies from the sell button on the screen";
    auto corners = stone->m_SellButtonTr->GetWorldCorners();
    // The average of two opposite corners is the centre of the button.
    EXPECT_EQ(flight.m_From, (corners[0] + corners[2]) * 0.5f);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Money()), 0) << "paid only as it lands";
    m_Feedback->LandAll();
    EXPECT_EQ(m_Stack->GetCurrencyCount(Money()), 50);

    Click(m_View->GetShopLine(Crystal())->m_SellButton);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Crystal()), 0) << "a sold currency that is not losable is gone too";
    // The saved amount is checked as well as the stack, because a currency kept on death could
    // vanish from one and remain in the other.
    EXPECT_EQ(Save().GetCurrency("Crystal", true), 0);
    m_Feedback->LandAll();
    // 3 crystals at 5 make 15, on top of the 50 from the stones.
    EXPECT_EQ(m_Stack->GetCurrencyCount(Money()), 65);
    // The notice appears although 65 money is carried: it is about having nothing left to sell.
    EXPECT_TRUE(IsShown(m_View->m_NoResourceGo.Get()));

    // Nothing carried: nothing flies.
    Click(m_View->GetShopLine(Stone())->m_SellButton);
    // The list was emptied by LandAll, so any entry now would come from this click on a line that
    // holds zero.
    EXPECT_TRUE(m_Feedback->m_Flights.empty());
}

TEST_F(DeskViewTest, SellAllSellsEveryCurrencyInRegistrationOrder)
{
    m_Stack->GiveCurrency(Stone(), 4);
    m_Stack->GiveCurrency(Crystal(), 2);
    m_Stack->GiveCurrency(Fuel(), 7); // not for sale
    Open(true);
    Click(m_View->m_ShopSellEverythingButton);
    // Asserted before the indexing below. One flight per sold currency, and none for the fuel.
    ASSERT_EQ(m_Feedback->m_Flights.size(), 2u);
    // 4 stones at 2 make 8, and 2 crystals at 5 make 10. The stones come first.
    EXPECT_EQ(m_Feedback->m_Flights[0].m_Amount, 8);
    EXPECT_EQ(m_Feedback->m_Flights[1].m_Amount, 10);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Stone()) + m_Stack->GetCurrencyCount(Crystal()), 0);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Fuel()), 7);
}

// Level text, values, look and price lines by saved level and carried money.
TEST_F(DeskViewTest, UpgradeButtonsFollowTheLevelAndWhatIsCarried)
{
    // Writing the save does not by itself update the desk, so RefreshUpgrades follows each direct
    // write.
    Save().SetUpgradeLevel("Speed", 1);
    m_Desk->RefreshUpgrades();
    Open(false);
    UpgradeButton* speed = ButtonOf("Speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(m_View->GetUpgradeButtons().size(), 4u);
    EXPECT_EQ(TextOf(speed->m_LabelText), "Speed");
    // The label counts from 1 while the saved level counts from 0: saved level 1 reads LVL2, with
    // 5.5 as its value and 6.0 as the next.
    EXPECT_EQ(TextOf(speed->m_LevelText), "LVL2");
    EXPECT_EQ(TextOf(speed->m_CurrentValueText), "5.5");
    EXPECT_EQ(TextOf(speed->m_NewValueText), "6.0");
    EXPECT_EQ(speed->m_Icon->GetSprite(), "Speed");
    // 30 money is the next price: not carried, so a video.
    EXPECT_TRUE(speed->IsRV());
    EXPECT_TRUE(IsShown(speed->m_RVContainer.Get()));
    EXPECT_EQ(speed->m_ButtonImage->GetSprite(), speed->m_RVSprite);
    const auto& lines = speed->m_NeedsContainerTr->GetGameObject()->GetChildren();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->GetComponent<CurrencyLine>()->m_CountTmp->GetText(), "30");

    // The carried amounts change the look at once.
    m_Stack->GiveCurrency(Money(), 30);
    EXPECT_FALSE(speed->IsRV());
    EXPECT_FALSE(IsShown(speed->m_RVContainer.Get()));
    EXPECT_EQ(speed->m_ButtonImage->GetSprite(), speed->m_BuyableSprite);

    // The purchase takes all 30 money, raises the level from 1 to 2, and gives the player the 6.0
    // shown before as the new value.
    Click(speed->m_Button);
    EXPECT_EQ(Save().GetUpgradeLevel("Speed"), 2);
    EXPECT_EQ(m_Stack->GetCurrencyCount(Money()), 0);
    EXPECT_EQ(m_Player->GetSpeed(), 6.f);
    EXPECT_EQ(TextOf(speed->m_LevelText), "LVL3");

    // Level 6 is the last one in the shipped Speed table: there is no next price, so the button
    // shows neither needs nor video and cannot be pressed.
    Save().SetUpgradeLevel("Speed", 6);
    m_Desk->RefreshUpgrades();
    StepFor(0.1f);
    EXPECT_EQ(TextOf(speed->m_LevelText), "MAX");
    EXPECT_FALSE(speed->m_Button->IsInteractable());
    EXPECT_FALSE(IsShown(speed->m_RVContainer.Get()));
    EXPECT_FALSE(IsShown(speed->m_NeedsContainerTr->GetGameObject()));
    EXPECT_EQ(CountObjects("NeedLine"), 3) << "the other three upgrades' price lines only";
}

TEST_F(DeskViewTest, AWatchedVideoGivesTheLevelFreeAFailedOneNothing)
{
    Open(false);
    UpgradeButton* life = ButtonOf("Life");
    ASSERT_TRUE(life && life->IsRV());
    // Less than the price keeps the button on video, and gives the test an amount that a free
    // level must leave alone.
    m_Stack->GiveCurrency(Money(), 5); // less than the price: kept

    Click(life->m_Button);
    ASSERT_TRUE(Ads::GetCard().visible);
    EXPECT_EQ(Ads::GetCard().placement, "RVUpgrade_Life");
    Ads::CloseCard(); // closed early: no reward
    StepFor(0.1f);
    EXPECT_EQ(Save().GetUpgradeLevel("Life"), 0);

    // Trying again after the early close must work, so a failed video may not leave the button
    // blocked.
    Click(life->m_Button);
    // Advances the ad clock just past the time left, so the video counts as watched to the end.
    Ads::Tick(Ads::GetCard().remaining + 0.1f);
    StepFor(0.1f);
    EXPECT_EQ(Save().GetUpgradeLevel("Life"), 1);
    EXPECT_EQ(m_Player->GetLifeBase(), 12.f);
    // The level was granted without touching the 5 money carried.
    EXPECT_EQ(m_Stack->GetCurrencyCount(Money()), 5);
    EXPECT_EQ(TextOf(life->m_LevelText), "LVL2");
}
