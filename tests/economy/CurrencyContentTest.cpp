/*
 * Checks the currency content the game loads, then how loading reports broken currency files. The
 * first fixture points the content loader at the source tree's content folder, so those tests read
 * the real assets and fail when an asset breaks a rule. The last test instead uses the economy
 * fixture, writes damaged files into its content and inspects the error that each one raises.
 */
#include "economy/EconomyFixture.h"

#include "economy/CurrencySpot.h"
#include "platform/core/Layers.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Sprites.h"

using namespace Engine;

// The game's own currencies, pieces and spawn spot.
class CurrencyContentTest : public SceneTest
{
protected:
    void SetUp() override { Content::SetRoot(std::filesystem::path(AIRLANDS_SOURCE_DIR) / "content"); }
    // The content root is shared by the whole program, so it is reset before another test can load
    // from it.
    void TearDown() override { Content::Reset(); }
};

TEST_F(CurrencyContentTest, EveryCurrencyHasAnIconAColourAndPiecesOfItsOwn)
{
    std::vector<const CurrencyData*> currencies = Content::LoadFolder<CurrencyData>("Currencies");
    ASSERT_GE(currencies.size(), 5u);
    int hard = 0, inBag = 0, losable = 0, sellable = 0;
    for (const CurrencyData* currency : currencies)
    {
        SCOPED_TRACE(currency->GetPath());
        // Each flag adds 1 when set, so the totals can be compared with the number of currencies
        // after the loop.
        hard += currency->m_IsHardCurrency;
        inBag += currency->m_IsInBag;
        losable += currency->m_IsLosable;
        sellable += currency->m_CanBeSold;
        // The icon carries the same name as the save key, which is what lets a text tag written
        // with the save key find the icon.
        EXPECT_EQ(currency->m_Icon, currency->m_SaveKey);
        EXPECT_EQ(currency->m_Color.a, 1.f);
        // The flag and the price must agree both ways: a sellable currency has a price above 0,
        // and one that can't be sold has none.
        EXPECT_EQ(currency->m_CanBeSold, currency->m_SellingPrice > 0);

        Currency* piece = Currency::Create(currency, {0, 0, 0});
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->m_CurrencyData, currency);
        EXPECT_EQ(piece->GetGameObject()->GetLayer(), Layers::Find("Currency"));
        EXPECT_NE(piece->GetGameObject()->FindChild("Model"), nullptr);
        ASSERT_TRUE(piece->m_Trigger);
        EXPECT_TRUE(piece->m_Trigger->m_IsTrigger);
    }
    int count = int(currencies.size());
    // Each flag has to tell currencies apart: with five of them, between one and four may carry
    // it. A flag set on none or on all fails.
    EXPECT_TRUE(hard > 0 && hard < count);
    EXPECT_TRUE(inBag > 0 && inBag < count);
    EXPECT_TRUE(losable > 0 && losable < count);
    // No upper bound is needed here, because Money, checked below, can't be sold.
    EXPECT_GT(sellable, 0);

    const CurrencyData* money = Content::Load<CurrencyData>("Currencies/Money");
    EXPECT_TRUE(money->m_IsHardCurrency);
    EXPECT_FALSE(money->m_IsInBag || money->m_IsLosable || money->m_CanBeSold);
}

TEST_F(CurrencyContentTest, GoalTextsShowACurrencyIconByItsSaveKey)
{
    // The sprite sets must be loaded before the layout, which looks up the sprite the tag names.
    UI::Sprites::LoadContentSets();
    for (const CurrencyData* currency : Content::LoadFolder<CurrencyData>("Currencies"))
    {
        SCOPED_TRACE(currency->GetPath());
        const UI::TextLayout layout =
            UI::LayOutText("<sprite name=\"" + currency->m_SaveKey + "\">", {}, {{0, 0}, {500, 100}});
        // The whole tag has to become a single item with a sprite, not a run of letters.
        ASSERT_EQ(layout.m_Items.size(), 1u);
        ASSERT_NE(layout.m_Items[0].m_Sprite, nullptr);
        EXPECT_EQ(layout.m_Items[0].m_Sprite, UI::Sprites::Find(currency->m_Icon));
    }
}

TEST_F(CurrencyContentTest, SpawnSpotTemplateMakesABatch)
{
    // The rotation is written with w first, so {1, 0, 0, 0} is no rotation.
    GameObject* object =
        Instantiate({Content::LoadTemplate("Economy/CurrencySpot")}, {40, 0, 40}, {1, 0, 0, 0});
    CurrencySpot* spot = object->GetComponent<CurrencySpot>();
    ASSERT_NE(spot, nullptr);
    Step();
    EXPECT_EQ(spot->GetCurrencies().size(), size_t(spot->m_Count));
    // Without this, a template with a count of 0 would pass the comparison above with an empty
    // batch.
    EXPECT_GT(spot->m_Count, 0);
}

TEST_F(EconomyTest, DamagedCurrencyAssetsNameTheFileAndTheField)
{
    struct Case
    {
        const char* json;
        const char* field;
    };
    // Each case breaks one field: a missing save key, a missing prefab, a negative price. The
    // remaining required fields are valid where the loader might otherwise stop at them first.
    const Case cases[] = {
        {R"({"type": "CurrencyData", "m_Prefab": "Pieces/Stone"})", "m_SaveKey"},
        {R"({"type": "CurrencyData", "m_SaveKey": "Bad"})", "m_Prefab"},
        {R"({"type": "CurrencyData", "m_SaveKey": "Bad", "m_Prefab": "Pieces/Stone", "m_SellingPrice": -3})",
         "m_SellingPrice"},
    };
    for (const Case& c : cases)
    {
        m_Content.Write("assets/Currencies/Bad.json", c.json);
        // Every case rewrites the same path, so the content is reset before that path is loaded
        // again.
        Content::Reset();
        try
        {
            Content::Load<CurrencyData>("Currencies/Bad");
            // Reached only if the load accepted the damaged file.
            ADD_FAILURE() << c.field;
        }
        catch (const ContentError& _E)
        {
            EXPECT_NE(std::string(_E.what()).find("assets/Currencies/Bad.json"), std::string::npos)
                << _E.what();
            EXPECT_NE(std::string(_E.what()).find(c.field), std::string::npos) << _E.what();
        }
    }
}
