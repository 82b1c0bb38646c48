/*
 * Follows a need from launch through payment to validation, along with the panel that shows what
 * is missing. A payment changes the amounts, the save and the validation within the call, while
 * the number on the panel waits for the piece to land. LaunchNeed builds the object called Gate at
 * a fixed place; its name, the index in the list and the place together find the saved instalments
 * again. Payments are carried into another launch when Quit comes first.
 */
#include "economy/EconomyFixture.h"

#include "camera/MainCamera.h"
#include "economy/CurrencyLine.h"
#include "economy/NeedCurrency.h"
#include "economy/WorldCurrencyUI.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
constexpr float c_Dt = 0.125f; // pieces fly 0.5 s: they land on the fourth frame after being given

// A stand-in owner with game state, as a revivable is.
struct FakeOwner : Engine::Component, IStateObject
{
    const char* GetStateKind() const override { return "FakeOwner"; }
    void WriteState(nlohmann::json&) const override {}
};
} // namespace

class NeedCurrencyTest : public EconomyTest
{
protected:
    const glm::vec3 c_Where{4.5f, 0.f, -2.f};
    NeedCurrency* m_Need = nullptr;
    int m_Validations = 0;
    // Kept as a member so that it lives on after LaunchNeed, and replaced together with m_Need at
    // each launch.
    Subscription m_OnValidated;

    // A need "Gate" asking _Needs, with the panel; _Around makes other objects and returns the
    // need's parent (or null).
    void LaunchNeed(std::vector<std::pair<const CurrencyData*, int>> _Needs, bool _Enabled = true,
                    std::function<GameObject*()> _Around = {})
    {
        // All fields are set inside the batch, after AddComponent but before the first frame, so
        // the list, name and place are complete when the need reads the save.
        Launch(
            [&]
            {
                GameObject* gate = Create("Gate", _Around ? _Around() : nullptr);
                gate->SetPosition(c_Where);
                m_Need = gate->AddComponent<NeedCurrency>();
                m_Need->m_CurrencyUIPrefab = Template("UI/Panel");
                m_Need->m_UILocalPos = {0.f, 2.f, 0.f};
                for (auto [data, count] : _Needs)
                    m_Need->m_Needs.push_back({data, count});
                m_Need->SetEnabled(_Enabled);
            });
        // The counter starts again at each launch and the subscription is made after the batch, so
        // it counts the validations of the current run from its first frame.
        m_Validations = 0;
        m_OnValidated = m_Need->onValidated.Subscribe([this] { ++m_Validations; });
        Step(1, c_Dt);
    }
    void Pay(const CurrencyData* _Type, int _Amount)
    {
        // One piece carries the whole amount: paying 4 sends one object flying, not four.
        Currency* piece = Currency::Create(_Type, {0.f, 1.f, 0.f});
        piece->SetPassive();
        m_Need->GiveCurrency(piece, _Amount);
    }
    // The index is the place in the list given to LaunchNeed, so the order of the needs is part of
    // what the save means.
    int Saved(int _Index)
    {
        return Save().GetObjectState("Gate_NeedCurrency_" + std::to_string(_Index), c_Where);
    }
    WorldCurrencyUI* Panel() const { return m_Need->GetCurrencyUI(); }
    // A need already met at launch has no panel, which counts as not shown. Shown, below, reads
    // the panel directly and so needs one.
    bool PanelShown() const { return Panel() && Panel()->GetGameObject()->IsActiveSelf(); }
    // The number on a line, or "hidden".
    std::string Shown(const CurrencyData* _Type) const
    {
        CurrencyLine* line = Panel()->GetCurrencyLine(_Type->GetName());
        if (!line->GetGameObject()->IsActiveSelf())
            return "hidden";
        return line->m_CountTmp->GetText();
    }
};

TEST_F(NeedCurrencyTest, SavedInstalmentsAreReadBackByNameAndPosition)
{
    Launch();
    Save().SetObjectState("Gate_NeedCurrency_0", c_Where, 7);
    Save().SetObjectState("Gate_NeedCurrency_1", c_Where, 2);
    Quit();
    LaunchNeed({{Stone(), 10}, {Crystal(), 2}});

    EXPECT_EQ(m_Need->GetCurrencyAmount(Stone()), 3);
    EXPECT_EQ(m_Need->GetCurrencyAmount(Crystal()), 0);
    EXPECT_EQ(m_Need->GetCurrencyAmount(Fuel()), 0);
    // Progress is measured in units over the whole list, 7 + 2 of 10 + 2, not in needs met, which
    // would give one half.
    EXPECT_FLOAT_EQ(m_Need->GetProgression(), 9.f / 12.f);
    EXPECT_FALSE(m_Need->IsValidated());
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(Panel()->GetGameObject()->GetParent(), m_Need->GetGameObject());
    EXPECT_EQ(Shown(Stone()), "3");
    EXPECT_EQ(Shown(Crystal()), "hidden"); // already met
    EXPECT_TRUE(m_Need->CanGiveCurrency(Stone()));
    EXPECT_TRUE(m_Need->CanGiveCurrency(Stone(), 3));
    EXPECT_FALSE(m_Need->CanGiveCurrency(Stone(), 4));
    EXPECT_FALSE(m_Need->CanGiveCurrency(Crystal()));
    EXPECT_FALSE(m_Need->CanGiveCurrency(Fuel()));
}

TEST_F(NeedCurrencyTest, PaymentsAreSavedAtOnceAndThePanelCountsDownAsPiecesLand)
{
    LaunchNeed({{Stone(), 10}, {Crystal(), 5}});
    Pay(Stone(), 4);
    EXPECT_EQ(Saved(0), 4);
    EXPECT_EQ(m_Need->GetCurrencyAmount(Stone()), 6);
    Step(1, c_Dt);
    Pay(Stone(), 2);
    EXPECT_EQ(Saved(0), 6);
    // The first piece is now three frames old and the second two. The fourth frame lands the
    // first, 10 - 4 = 6, and the fifth lands the second, 6 - 2 = 4.
    Step(2, c_Dt);
    EXPECT_EQ(Shown(Stone()), "10"); // nothing has landed yet
    Step(1, c_Dt);
    EXPECT_EQ(Shown(Stone()), "6"); // the first piece landed, the second still flies
    Step(1, c_Dt);
    EXPECT_EQ(Shown(Stone()), "4");
    EXPECT_EQ(CountObjects("Stone"), 0); // landed pieces are gone

    // Too much, or a currency nobody asks for: nothing counts, the piece still flies in and goes.
    Pay(Stone(), 5);
    Pay(Fuel(), 1);
    // An instalment is taken whole or not at all: 5 is more than the 4 missing, so no part of it
    // counts.
    EXPECT_EQ(m_Need->GetCurrencyAmount(Stone()), 4);
    EXPECT_EQ(Saved(0), 6);
    Step(4, c_Dt);
    EXPECT_EQ(CountObjects("Stone") + CountObjects("Fuel"), 0);
    EXPECT_EQ(Shown(Stone()), "4");
    EXPECT_EQ(Shown(Crystal()), "5");
    EXPECT_FALSE(m_Need->IsValidated());
    EXPECT_EQ(m_Validations, 0);
}

TEST_F(NeedCurrencyTest, TheLastUnitValidatesInTheSameCallBeforeThePieceLands)
{
    LaunchNeed({{Stone(), 3}, {Crystal(), 1}});
    Pay(Crystal(), 1);
    Pay(Stone(), 2);
    // The Crystal is paid in full, but one Stone is missing, and validation waits for the whole
    // list.
    EXPECT_EQ(m_Validations, 0);
    Pay(Stone(), 1);
    EXPECT_EQ(m_Validations, 1);
    EXPECT_TRUE(m_Need->IsValidated());
    EXPECT_FALSE(m_Need->IsEnabled());
    EXPECT_FALSE(PanelShown());
    EXPECT_FLOAT_EQ(m_Need->GetProgression(), 1.f);
    EXPECT_FALSE(m_Need->CanGiveCurrency());
    EXPECT_EQ(CountObjects("Stone"), 2); // still flying

    // A met need never becomes unmet again, and never validates twice.
    m_Need->SetEnabled(true);
    // Zero fits into the zero still missing, so size alone doesn't rule this payment out as a
    // second validation.
    Pay(Stone(), 0);
    Step(5, c_Dt);
    EXPECT_EQ(m_Validations, 1);
    EXPECT_EQ(CountObjects("Stone"), 0);
}

TEST_F(NeedCurrencyTest, ANeedPaidInAnEarlierRunHasNoPanelAndNeverValidatesAgain)
{
    LaunchNeed({{Stone(), 2}});
    Pay(Stone(), 2);
    EXPECT_EQ(m_Validations, 1);
    // Without Quit the payment would not reach storage, and the next launch would ask for two
    // Stones again.
    Quit();

    LaunchNeed({{Stone(), 2}});
    EXPECT_TRUE(m_Need->IsValidated());
    EXPECT_EQ(m_Need->GetCurrencyUI(), nullptr);
    EXPECT_EQ(CountObjects("Panel"), 0);
    EXPECT_FALSE(m_Need->CanGiveCurrency());
    Step(3, c_Dt);
    EXPECT_EQ(m_Validations, 0);

    LaunchNeed({}); // an empty list is met from the start
    EXPECT_TRUE(m_Need->IsValidated());
    EXPECT_EQ(m_Need->GetCurrencyUI(), nullptr);
    EXPECT_FLOAT_EQ(m_Need->GetProgression(), 1.f);
}

TEST_F(NeedCurrencyTest, TheOwnerSwitchesPaymentAndPanelOnAndOff)
{
    LaunchNeed({{Stone(), 5}}, false);
    EXPECT_FALSE(m_Need->CanGiveCurrency());
    EXPECT_FALSE(m_Need->CanGiveCurrency(Stone()));
    EXPECT_FALSE(m_Need->CanGiveCurrency(Stone(), 1));
    EXPECT_FALSE(PanelShown());
    m_Need->SetEnabled(true);
    EXPECT_TRUE(m_Need->CanGiveCurrency());
    EXPECT_TRUE(PanelShown());
    m_Need->SetEnabled(false);
    EXPECT_FALSE(PanelShown());
}

TEST_F(NeedCurrencyTest, StateNamesTheMissingAmountsAndTheOwner)
{
    LaunchNeed({{Stone(), 5}, {Crystal(), 2}}, true,
               [this]
               {
                   // Gate hangs under Pillar and Pillar under Bridge, so the owner is found past a
                   // parent that has no state of its own.
                   GameObject* bridge = Create("Bridge");
                   bridge->AddComponent<FakeOwner>();
                   return Create("Pillar", bridge);
               });
    Pay(Stone(), 3);
    nlohmann::json entry;
    m_Need->WriteState(entry);
    EXPECT_EQ(entry, nlohmann::json::parse(R"({"enabled": true, "validated": false,
        "missing": {"Stone": 2, "Crystal": 2}, "owner": "Bridge"})"));
    EXPECT_STREQ(m_Need->GetStateKind(), "NeedCurrency");

    // No Quit came before, so the 3 Stones saved for the first Gate do not count here, though name
    // and place are the same.
    LaunchNeed({{Stone(), 1}});
    Pay(Stone(), 1);
    entry = {};
    m_Need->WriteState(entry);
    EXPECT_EQ(entry, nlohmann::json::parse(R"({"enabled": false, "validated": true,
        "missing": {"Stone": 0}, "owner": null})"));
}

TEST_F(NeedCurrencyTest, PanelKeepsItsSizeOnScreenUnderZoom)
{
    MainCamera* camera = nullptr;
    LaunchNeed({{Stone(), 5}}, true,
               [&]
               {
                   camera = Add<MainCamera>("MainCamera");
                   return nullptr;
               });
    const glm::vec3 base = Panel()->GetGameObject()->GetLocalScale();
    EXPECT_EQ(base, Panel()->GetBaseScale());
    camera->onZoomFactorChanged.Invoke(2.f);
    EXPECT_EQ(Panel()->GetGameObject()->GetLocalScale(), base * 2.f);
    // Factor 1 gives back the base exactly, so the scale is worked out from the base each time;
    // multiplying the current scale would leave it doubled.
    camera->onZoomFactorChanged.Invoke(1.f);
    EXPECT_EQ(Panel()->GetGameObject()->GetLocalScale(), base);
}

TEST_F(NeedCurrencyTest, AuthoredNeedsThatWouldBreakThePanelAreRefused)
{
    struct Case
    {
        const char* needs;
        const char* problem;
    };
    // The panel looks up a line by currency name, which leaves room for one entry per currency. Of
    // two entries for Stone, the second is the one reported.
    const Case cases[] = {
        {R"([{"m_Data": "Currencies/Stone", "m_Count": -1}])", "m_Needs[0].m_Count"},
        {R"([{"m_Data": "Currencies/Stone", "m_Count": 1}, {"m_Data": "Currencies/Stone", "m_Count": 2}])",
         "m_Needs[1].m_Data: the currency Stone is asked twice"},
        {R"([{"m_Count": 1}])", "m_Needs[0].m_Data"},
    };
    for (const Case& c : cases)
    {
        m_Content.Write("templates/Test/Gate.json",
                        std::string(R"({"components": [{"type": "NeedCurrency", "m_Needs": )") + c.needs +
                            "}]}");
        Content::Reset();
        try
        {
            Content::LoadTemplate("Test/Gate");
            ADD_FAILURE() << c.needs;
        }
        catch (const ContentError& _Error)
        {
            EXPECT_NE(std::string(_Error.what()).find(c.problem), std::string::npos) << _Error.what();
            // The message has to name the file as well as the field.
            EXPECT_NE(std::string(_Error.what()).find("templates/Test/Gate.json"), std::string::npos);
        }
    }
}
