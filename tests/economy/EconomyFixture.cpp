/*
 * Builds the world shared by the economy tests: four currencies, their pieces, effects and a panel
 * are written as JSON to a temporary content folder, and scenes are launched over them. SetUp
 * makes no scene; a test calls Launch, once or again, and each call replaces the scene while the
 * data folder stays, so what Quit stored is there for the next one. The assets name each other by
 * path, and all of them are written before SetRoot.
 */
#include "economy/EconomyFixture.h"

#include "platform/app/AppConfig.h"
#include "platform/content/Registry.h"
#include "platform/core/Random.h"

using namespace Engine;

// Max.json and FogZone.json ask for these two by type name, so they have to be registered before a
// template can make them.
REGISTER_COMPONENT(FakeTextEffect);
REGISTER_COMPONENT(FakeFogZone);

namespace
{
// A piece template: the currency, a tilted model, a base, an arc over 0.5 s and a collect burst.
std::string PieceTemplate(const std::string& _Currency, const std::string& _Extra = "")
{
    // _Extra continues the component object and so begins with a comma. The need tests count on
    // the 0.5 s of m_MoveDuration: at 0.125 s a frame, a piece lands after four frames.
    return R"({"layer": "Currency", "components": [{"type": "Currency", "m_ModelTr": "Model", "m_BaseModel": "Base",
        "m_CurrencyData": "Currencies/)" +
           _Currency + R"(", "m_CollectFX": "FX/Burst", "m_RotationDuration": 2, "m_MoveDuration": 0.5,
        "m_MoveHeight": 2, "m_HeightCurve": [[0, 0], [0.5, 1], [1, 0]])" +
           _Extra + R"(}],
      "children": [{"name": "Model", "rotation": [30, 0, 0]}, {"name": "Base"}]})";
}
} // namespace

void EconomyTest::SetUp()
{
    GetAppConfig().dataFolder = m_Data.Path();
    m_Content.Write("assets/Currencies/Money.json", R"({"type": "CurrencyData", "m_SaveKey": "Money",
        "m_Prefab": "Pieces/Coin", "m_IsHardCurrency": true, "m_IsInBag": false, "m_IsLosable": false})");
    // Soft, in the bag and losable come from the defaults of CurrencyData, as those fields are
    // left out here.
    m_Content.Write("assets/Currencies/Stone.json", R"({"type": "CurrencyData", "m_SaveKey": "Stone",
        "m_Prefab": "Pieces/Stone", "m_CanBeSold": true, "m_SellingPrice": 2})");
    m_Content.Write("assets/Currencies/Crystal.json", R"({"type": "CurrencyData", "m_SaveKey": "Crystal",
        "m_Prefab": "Pieces/Crystal", "m_IsHardCurrency": true, "m_IsLosable": false, "m_CanBeSold": true})");
    m_Content.Write("assets/Currencies/Fuel.json", R"({"type": "CurrencyData", "m_SaveKey": "Fuel",
        "m_Prefab": "Pieces/Fuel", "m_IsInBag": false})");
    m_Content.Write("templates/Pieces/Coin.json", PieceTemplate("Money"));
    m_Content.Write("templates/Pieces/Stone.json", PieceTemplate("Stone"));
    m_Content.Write("templates/Pieces/Crystal.json", PieceTemplate("Crystal"));
    m_Content.Write("templates/Pieces/Fuel.json", PieceTemplate("Fuel"));
    m_Content.Write("templates/Pieces/SavedStone.json", PieceTemplate("Stone", R"(, "m_IsSavable": true)"));
    m_Content.Write("templates/FX/Burst.json", R"({"name": "Burst"})");
    m_Content.Write("templates/FX/Max.json", R"({"name": "Max", "children": [{"name": "Label",
        "components": [{"type": "FakeTextEffect"}]}]})");
    m_Content.Write("templates/FX/FogZone.json",
                    R"({"name": "FogZone", "components": [{"type": "FakeFogZone"}]})");
    m_Content.Write("templates/FX/Asteroid.json", R"({"name": "Asteroid"})");
    // A world currency panel (half a metre wide) and its line.
    m_Content.Write("templates/UI/Panel.json", R"({"name": "Panel", "scale": 0.005,
      "components": [{"type": "Canvas", "m_Mode": "WorldSpace"}, {"type": "WorldCurrencyUI",
        "m_BackgroundGo": "Back", "m_CurrencyLinePrefab": "UI/Line", "m_CurrencyContainer": "Lines"}],
      "children": [{"name": "Back", "components": [{"type": "UIRect", "m_SizeDelta": [300, 100]}]},
                   {"name": "Lines", "components": [{"type": "UIRect"}]}]})");
    m_Content.Write("templates/UI/Line.json", R"({"name": "Line",
      "components": [{"type": "UIRect", "m_SizeDelta": [300, 90]}, {"type": "CurrencyLine", "m_CountTmp": "Count"}],
      "children": [{"name": "Count", "components": [{"type": "UIRect"}, {"type": "Text"}]}]})");
    Content::SetRoot(m_Content.Path());
    Random::Seed(7);
    // The list is static and outlives the fixture, so entries from an earlier test would otherwise
    // still be there.
    FakeTextEffect::s_Played.clear();
}

void EconomyTest::TearDown()
{
    // The scene goes first because its pieces hold plain pointers to currency data loaded through
    // Content.
    m_Scene.reset();
    Content::Reset();
}

void EconomyTest::Launch(const std::function<void()>& _Extra)
{
    m_Scene.reset();
    m_Scene.emplace();
    m_Scene->BeginBatch();
    // The save manager comes before _Extra, so that objects made there can find it.
    m_Scene->CreateObject("SaveManager")->AddComponent<SaveManager>();
    if (_Extra)
        _Extra();
    m_Scene->EndBatch();
}

int EconomyTest::CountObjects(const std::string& _Name) const
{
    int count = 0;
    std::function<void(const GameObject*)> walk = [&](const GameObject* _O)
    {
        // A dead object ends the walk for its whole subtree, while inactive objects are still
        // counted.
        if (!_O->IsAlive())
            return;
        count += _O->GetName() == _Name;
        for (const GameObject* child : _O->GetChildren())
            walk(child);
    };
    for (const GameObject* root : m_Scene->GetRootObjects())
        walk(root);
    return count;
}
