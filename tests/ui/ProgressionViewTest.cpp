// The HUD as the game ships it (its template, line templates and sprites): counters, the infinite
// bag, the alerts, the progress bar, the bonus lines, and the buttons through real touches.
#include "platform/ui/UiFixture.h"

#include "bonus/RVBonusData.h"
#include "camera/MainCamera.h"
#include "economy/CurrencyData.h"
#include "economy/CurrencyLine.h"
#include "platform/content/Content.h"
#include "platform/render/scene/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/BonusLine.h"
#include "ui/ProgressionView.h"
#include "upgrades/DeskManager.h"

#include <filesystem>

using namespace Engine;

namespace
{
// One frame at 60 frames a second. StepFor divides by it, so a wait given in seconds becomes a
// whole number of these frames.
constexpr float c_Dt = 1.f / 60.f;

// A desk screen whose methods do nothing. It puts an IDeskView component into the scene, which
// together with a DeskManager is what the desk button test needs to see the button appear.
struct FakeDeskView : Component, IDeskView
{
    void Show(bool) override {}
    void Hide() override {}
    void RegisterUpgrade(const UpgradeData*) override {}
    void ClearUpgrades() override {}
    void RefreshUpgrades() override {}
};

class ProgressionViewTest : public UiTest
{
protected:
    // The content root is set before LoadTemplate, which reads the HUD from it, and the camera
    // exists before the HUD is placed. A HUD without a ProgressionView fails the assertion here,
    // and gtest then skips the test body, so the tests can use m_Hud unchecked.
    void SetUp() override
    {
        UiTest::SetUp();
        Content::SetRoot(std::filesystem::path(AIRLANDS_SOURCE_DIR) / "content");
        GameObject* camera = Create("MainCamera");
        camera->AddComponent<Camera>();
        m_Camera = camera->AddComponent<MainCamera>();
        GameObject* ui = Create("UI");
        ui->AddComponent<UI::Canvas>();
        GameObject* root = Instantiate({Content::LoadTemplate("UI/HUD")}, ui);
        m_Hud = root->GetComponent<ProgressionView>();
        ASSERT_NE(m_Hud, nullptr);
        Step();
    }
    void TearDown() override
    {
        Content::Reset();
        UiTest::TearDown();
    }

    // Paths are relative to the HUD's root object. TextOf, IsShown and Click use the result
    // straight away, so a path given to them must exist in the template.
    GameObject* Find(const std::string& _Path) const { return m_Hud->GetGameObject()->FindChild(_Path); }
    std::string TextOf(const std::string& _Path) const
    {
        return Find(_Path)->GetComponent<UI::Text>()->GetText();
    }
    // Looks at the whole chain of parents: an element that is itself active counts as hidden when
    // a container above it is switched off.
    bool IsShown(const std::string& _Path) const { return Find(_Path)->IsActiveInHierarchy(); }
    // Adding 0.5 before the cast rounds to the nearest frame: 1.1 s gives 66 frames even if the
    // division lands slightly below 66, where a plain cast would drop one.
    void StepFor(float _Seconds) { Step(int(_Seconds / c_Dt + 0.5f), c_Dt); }
    // Waits out the whole fade-in plus 0.1 s, six more frames, because a screen takes touches only
    // once its fade-in has finished. Tests that click or use the joystick call this first.
    void ShowHud()
    {
        m_Hud->Show();
        StepFor(m_Hud->m_FadeInDuration + 0.1f);
    }
    // Presses and releases at the centre of an element, as a finger would.
    void Click(const std::string& _Path)
    {
        // Corners 0 and 2 lie diagonally opposite each other, so their mean is the centre whatever
        // the anchors or pivot of the element.
        auto corners = Find(_Path)->GetComponent<UI::UIRect>()->GetWorldCorners();
        const glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
        Press(centre);
        Release(centre);
    }
    static const CurrencyData* Currency(const std::string& _Name)
    {
        return Content::Load<CurrencyData>("Currencies/" + _Name);
    }

    MainCamera* m_Camera = nullptr;
    ProgressionView* m_Hud = nullptr;
};

TEST_F(ProgressionViewTest, StartsHiddenWithItsArrowsOffAndTheNormalZoomIcon)
{
    EXPECT_FALSE(m_Hud->IsVisible());
    EXPECT_FALSE(IsShown("Buttons/ZoomArrow"));
    EXPECT_FALSE(IsShown("Buttons/DeskArrow"));
    EXPECT_EQ(Find("Buttons/ZoomButton/Icon")->GetComponent<UI::Image>()->GetSprite(),
              m_Hud->m_ZoomMinusIcon);
    // The two arrows are independent: switching the desk arrow on must leave the zoom arrow off.
    m_Hud->EnableDeskArrow(true);
    EXPECT_TRUE(IsShown("Buttons/DeskArrow"));
    EXPECT_FALSE(IsShown("Buttons/ZoomArrow"));
}

// Lines are found by currency name, and a line's position depends on which lines before it are
// visible. The test follows one line through shown, hidden and shown again while watching the
// other move.
TEST_F(ProgressionViewTest, CurrencyLinesShowOnlyPositiveCountsAndCloseUpWhenHidden)
{
    m_Hud->RegisterCurrency(Currency("Stone"));
    m_Hud->RegisterCurrency(Currency("Crystal"));
    m_Hud->RegisterCurrency(Currency("Stone")); // a second line for the same name is refused
    EXPECT_EQ(Find("Counters/Currencies")->GetChildren().size(), 2u);
    CurrencyLine* stone = m_Hud->GetCurrencyLine("Stone");
    CurrencyLine* crystal = m_Hud->GetCurrencyLine("Crystal");
    ASSERT_TRUE(stone && crystal);
    EXPECT_EQ(stone->m_Icon->GetSprite(), "Stone");

    m_Hud->SetCurrency("Stone", 12345);
    m_Hud->SetCurrency("Crystal", 3);
    EXPECT_EQ(stone->m_CountTmp->GetText(), "12.3K");
    // The anchored y is 0 for the first visible line and falls for those beneath it, so a lower
    // line has a negative value.
    auto top = [](CurrencyLine* _Line)
    { return _Line->GetGameObject()->GetComponent<UI::UIRect>()->GetAnchoredPosition().y; };
    EXPECT_EQ(top(stone), 0.f);
    EXPECT_LT(top(crystal), -80.f) << "below the stone line";

    // A count of zero hides the line without destroying it: the same pointer is used again below,
    // when a count of 4 brings it back.
    m_Hud->SetCurrency("Stone", 0);
    EXPECT_FALSE(stone->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(top(crystal), 0.f) << "a hidden line takes no room";
    m_Hud->SetCurrency("Stone", 4);
    EXPECT_TRUE(stone->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(stone->m_CountTmp->GetText(), "4");

    m_Hud->SetCurrency("Unknown", 5); // no line, nothing happens
    m_Hud->EnableCurrencyContainer(false);
    EXPECT_FALSE(IsShown("Counters/Currencies"));

    m_Hud->RegisterMoney(Currency("Money"));
    // The shortened form cuts the digits after the first decimal and does not round: 1999 is 1.999
    // thousand and reads "1.9K", where rounding would give "2.0K".
    m_Hud->SetMoney(1999);
    EXPECT_EQ(TextOf("Counters/MoneyLine/Count"), "1.9K");
    EXPECT_EQ(Find("Counters/MoneyLine/Icon")->GetComponent<UI::Image>()->GetSprite(), "Money");
}

TEST_F(ProgressionViewTest, TheBagCounterShowsTheCountMaxWhenFullAndTheIconWhileUnlimited)
{
    // The first three fields are what SetBagCounter receives. The last three say whether the count
    // text, the infinite icon and the max label are expected to be visible.
    struct Case
    {
        int count, capacity;
        bool infinite;
        bool text, icon, max;
    };
    // The max label needs a full bag that is limited: 20/20 shows it, while 25/20 does not when
    // unlimited. An empty bag of capacity 0 does not count as full either, although its count
    // equals its capacity.
    const Case cases[] = {
        {12, 20, false, true, false, false},
        {20, 20, false, true, false, true},
        // The icon replaces the text, whose content is still written.
        {7, 20, true, false, true, false},
        {25, 20, true, false, true, false},
        {0, 0, false, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.count << "/" << c.capacity << (c.infinite ? " unlimited" : ""));
        m_Hud->SetBagCounter(c.count, c.capacity, c.infinite);
        // The text is compared in the unlimited cases too, since a hidden element still holds its
        // content; its visibility is checked separately.
        EXPECT_EQ(TextOf("Counters/Bag/Count"), std::to_string(c.count) + "/" + std::to_string(c.capacity));
        EXPECT_EQ(IsShown("Counters/Bag/Count"), c.text);
        EXPECT_EQ(IsShown("Counters/Bag/Infinite"), c.icon);
        EXPECT_EQ(IsShown("Counters/Bag/Max"), c.max);
    }
}

TEST_F(ProgressionViewTest, TheBagAlertPulsesThreeTimesAndIgnoresCallsWhileItRuns)
{
    GameObject* bag = Find("Counters/Bag");
    GameObject* desk = Find("Buttons/DeskButton");
    UI::Text* count = Find("Counters/Bag/Count")->GetComponent<UI::Text>();
    // The bag's own scale is recorded because the pulse multiplies it and must return to it. The
    // desk button rests at scale 1, so its peak is compared with the factor alone.
    const glm::vec3 bagScale = bag->GetLocalScale();

    m_Hud->PlayBagFullAlert();
    EXPECT_TRUE(m_Hud->IsPlayingBagAlert());
    StepFor(m_Hud->m_AlertDuration * 0.4f); // the curve's peak
    EXPECT_NEAR(bag->GetLocalScale().x, bagScale.x * m_Hud->m_AlertScaleFactor, 0.02f);
    EXPECT_NEAR(desk->GetLocalScale().x, m_Hud->m_AlertScaleFactor, 0.02f);
    EXPECT_NEAR(count->GetColour().g, m_Hud->m_AlertColor.g, 0.05f);

    // Half-way through, a second call changes nothing: the alert still ends after three pulses.
    StepFor(m_Hud->m_AlertDuration);
    m_Hud->PlayBagFullAlert();
    // By now 0.4 + 1 + 1.5 = 2.9 durations and 0.05 s have passed since the first call, enough for
    // three pulses to end. Had the second call restarted the alert at 1.4 durations, it would run
    // until about 4.4 and still be playing here.
    StepFor(m_Hud->m_AlertDuration * 1.5f + 0.05f);
    EXPECT_FALSE(m_Hud->IsPlayingBagAlert());
    EXPECT_EQ(bag->GetLocalScale(), bagScale);
    EXPECT_EQ(desk->GetLocalScale(), glm::vec3(1.f));
    EXPECT_EQ(count->GetColour(), m_Hud->m_BaseColor);

    // Calls are ignored only while an alert runs; once it has ended, the next one starts normally.
    m_Hud->PlayBagFullAlert();
    EXPECT_TRUE(m_Hud->IsPlayingBagAlert());
}

TEST_F(ProgressionViewTest, TheWorkerCounterPulsesInTheColourItIsGiven)
{
    EXPECT_FALSE(IsShown("Progress/Workers"));
    m_Hud->EnableWorkerCounter(true);
    m_Hud->SetWorkerCount(1, 3);
    EXPECT_TRUE(IsShown("Progress/Workers"));
    EXPECT_EQ(TextOf("Progress/Workers/Count"), "1/3");

    UI::Text* count = Find("Progress/Workers/Count")->GetComponent<UI::Text>();
    const glm::vec4 red{1.f, 0.f, 0.f, 1.f};
    // Each check reads the channel that the target colour sets to 0: green on the way to red, then
    // red on the way to green. Unlike the bag alert, a second call here takes over from the
    // running pulse.
    m_Hud->PlayWorkerPulse(red);
    StepFor(m_Hud->m_AlertDuration * 0.4f);
    EXPECT_NEAR(count->GetColour().g, 0.f, 0.05f);
    m_Hud->PlayWorkerPulse({0.f, 1.f, 0.f, 1.f}); // restarts from the base colour towards green
    StepFor(m_Hud->m_AlertDuration * 0.4f);
    EXPECT_NEAR(count->GetColour().r, 0.f, 0.05f);
    // 0.4 + 1 = 1.4 durations after the second call, its single pulse is over, so both colour and
    // scale must be back at rest.
    StepFor(m_Hud->m_AlertDuration);
    EXPECT_EQ(count->GetColour(), m_Hud->m_BaseColor);
    EXPECT_EQ(count->GetGameObject()->GetLocalScale(), glm::vec3(1.f));
}

TEST_F(ProgressionViewTest, TheProgressBarShowsWholePercentsWithHalvesToEven)
{
    UI::Image* fill = Find("Progress/Bar/Fill")->GetComponent<UI::Image>();
    // 0.125 and 0.375 are exact in binary, so they give true halves: 12.5 goes down to the even 12
    // and 37.5 up to the even 38. Rounding halves up would give 13 for the first.
    const std::pair<float, const char*> cases[] = {
        {1.f, "100%"}, {0.125f, "12%"}, {0.375f, "38%"}, {0.f, "0%"}};
    for (const auto& [value, text] : cases)
    {
        m_Hud->SetProgression(value);
        EXPECT_EQ(TextOf("Progress/Bar/Percent"), text);
        // Only the text is rounded; the bar is filled with the value as given.
        EXPECT_FLOAT_EQ(fill->GetFillAmount(), value);
    }

    // Two animations at once: the one that ends last leaves its end value.
    m_Hud->PlayProgressBar(0.f, 0.5f);
    StepFor(m_Hud->m_ProgressBarDuration * 0.5f);
    EXPECT_GT(fill->GetFillAmount(), 0.f);
    m_Hud->PlayProgressBar(0.5f, 0.75f);
    // The second animation starts at half a duration and ends at one and a half, after the first
    // has ended at one. This wait covers both, so a final 0.5 would mean that the older one had
    // won.
    StepFor(m_Hud->m_ProgressBarDuration + 0.05f);
    EXPECT_FLOAT_EQ(fill->GetFillAmount(), 0.75f);
    EXPECT_EQ(TextOf("Progress/Bar/Percent"), "75%");
}

TEST_F(ProgressionViewTest, BonusLinesComeAndGoByKeyAndTheOthersKeepTheirOrder)
{
    // Lines are told apart by m_BonusKey, so each bonus needs its own. The HUD is handed the
    // addresses of these locals, which live until the end of the test.
    RVBonusData suit, bag, grind;
    suit.m_BonusKey = "SuitTimed";
    bag.m_BonusKey = "BagTimed";
    grind.m_BonusKey = "GrindTimed";
    for (const RVBonusData* bonus : {&suit, &bag, &grind})
        m_Hud->RegisterBonus(bonus);
    BonusLine* bagLine = m_Hud->GetBonusLine("BagTimed");
    ASSERT_NE(bagLine, nullptr);
    EXPECT_FLOAT_EQ(bagLine->m_Fill->GetFillAmount(), 1.f);
    m_Hud->SetBonusFill(&bag, 0.25f);
    EXPECT_FLOAT_EQ(bagLine->m_Fill->GetFillAmount(), 0.25f);

    m_Hud->UnregisterBonus(&bag);
    m_Hud->UnregisterBonus(&bag); // nothing left to remove
    // With its line gone, setting the fill of this bonus must do nothing, just like removing it a
    // second time.
    m_Hud->SetBonusFill(&bag, 0.5f);
    Step();
    EXPECT_EQ(m_Hud->GetBonusLine("BagTimed"), nullptr);
    const auto& lines = Find("Bonuses")->GetChildren();
    ASSERT_EQ(lines.size(), 2u);
    // The children stand in the order of registration, with the removed middle one leaving no gap
    // in the list: the suit first, then the grind.
    EXPECT_EQ(lines[0]->GetComponent<BonusLine>(), m_Hud->GetBonusLine("SuitTimed"));
    EXPECT_EQ(lines[1]->GetComponent<BonusLine>(), m_Hud->GetBonusLine("GrindTimed"));
    EXPECT_EQ(lines[0]->GetComponent<UI::UIRect>()->GetAnchoredPosition().y, 0.f);
    EXPECT_LT(lines[1]->GetComponent<UI::UIRect>()->GetAnchoredPosition().y, -90.f)
        << "closed up under the first";
}

TEST_F(ProgressionViewTest, TheZoomButtonTogglesTheCameraAndItsIconFollowsTheStatus)
{
    ShowHud();
    UI::Image* icon = Find("Buttons/ZoomButton/Icon")->GetComponent<UI::Image>();
    // The camera starts with its zoom status true, shown by the minus icon. The first tap turns it
    // false and the icon to plus; the second tap reverses both.
    Click("Buttons/ZoomButton");
    EXPECT_FALSE(m_Camera->GetZoomStatus());
    EXPECT_TRUE(m_Camera->HasZoomButtonBeenUsed());
    EXPECT_EQ(icon->GetSprite(), m_Hud->m_ZoomPlusIcon);
    // The camera gets 1.1 s, 66 frames, before the button is touched again.
    StepFor(1.1f);
    Click("Buttons/ZoomButton");
    EXPECT_TRUE(m_Camera->GetZoomStatus());
    EXPECT_EQ(icon->GetSprite(), m_Hud->m_ZoomMinusIcon);

    // Disabled buttons take the touch but do nothing; the desk button without an astronaut neither.
    StepFor(1.1f);
    m_Hud->EnableButtons(false);
    EXPECT_FALSE(m_Hud->AreButtonsEnabled());
    Click("Buttons/ZoomButton");
    EXPECT_TRUE(m_Camera->GetZoomStatus());
    m_Hud->EnableButtons(true);
    Click("Buttons/DeskButton");
    EXPECT_TRUE(m_Camera->GetZoomStatus());
}

// Nothing but the desk screen closes the desk: without one the button would lock the player out.
TEST_F(ProgressionViewTest, TheDeskButtonShowsOnlyWhereADeskScreenCanOpenTheDesk)
{
    ShowHud();
    EXPECT_FALSE(IsShown("Buttons/DeskButton"));
    // The HUD is hidden and shown again around the creation of the desk objects, so the test
    // relies on Show looking for them, not on a visible HUD noticing new ones.
    m_Hud->Hide();
    StepFor(m_Hud->m_FadeOutDuration + 0.1f);

    Create("DeskView")->AddComponent<FakeDeskView>();
    Create("DeskManager")->AddComponent<DeskManager>();
    ShowHud();
    EXPECT_TRUE(IsShown("Buttons/DeskButton"));
}

TEST_F(ProgressionViewTest, TheJoystickSteersFromItsRestPlaceInTheLowerScreen)
{
    ShowHud();
    auto corners = Find("Joystick/Base")->GetComponent<UI::UIRect>()->GetWorldCorners();
    const glm::vec2 rest = glm::vec2(corners[0] + corners[2]) * 0.5f;
    // Screen y grows upwards, so the lower half of the 1920 high screen lies below 960.
    EXPECT_LT(rest.y, 1920.f * 0.5f);
    // 65 units read as 0.5, so the stick reaches its full value at 130 units from its rest place.
    Press(rest + glm::vec2(65, 0)); // half the authored amplitude
    EXPECT_NEAR(m_Hud->GetJoystickPosition().x, 0.5f, 1e-3f);
    // Letting go must bring the position back to exactly zero, or the player would go on moving
    // without a finger on the screen.
    Release(rest);
    EXPECT_EQ(m_Hud->GetJoystickPosition(), glm::vec2(0.f));
}

} // namespace
