// Level 1's converter on the outpost plateau played through --control: carry stones and wood across
// the bridge, repair the converter, drop its inputs into their trays and pick up the crystal it makes.
#include "app/ControlledPlayer.h"

namespace
{
// South of the tree and the snag, then over the bridge onto the plateau.
constexpr float c_WayX = -5.f, c_WayZ = 1.5f;
constexpr float c_BridgeX = -6.8f, c_BridgeZ = 3.5f;
constexpr float c_PlateauX = -10.4f, c_PlateauZ = 3.5f;

// The converter's trays and repair zone, from the dump: the object of _Kind nearest the converter
// whose currency is _Currency (any when empty).
nlohmann::json Near(const nlohmann::json& _State, const std::string& _Kind, const std::string& _Currency)
{
    const nlohmann::json converter = ControlledPlayer::Find(_State, "Converter");
    nlohmann::json best;
    float bestDistance = 4.f;
    for (const nlohmann::json& object : _State["objects"])
    {
        if (object["kind"] != _Kind || (!_Currency.empty() && object["currency"] != _Currency))
            continue;
        const float distance =
            std::hypot(object["position"][0].get<float>() - converter["position"][0].get<float>(),
                       object["position"][2].get<float>() - converter["position"][2].get<float>());
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = object;
        }
    }
    return best;
}

nlohmann::json StandOn(ControlledPlayer& _Game, const nlohmann::json& _Object, int _Frames)
{
    EXPECT_TRUE(_Object.is_object());
    if (!_Object.is_object())
        return nullptr;
    _Game.WalkTo(_Object["position"][0], _Object["position"][2]);
    _Game.Frames(_Frames);
    return _Game.State();
}
} // namespace

TEST(ConverterEndToEndTest, RepairFeedAndCollectTheConverter)
{
    TempDir data;
    // A game whose outpost bridge was built before (its own test pays it).
    data.Write("save/Save/Level.es3", R"({"Repairable_-870350": {"type": "int", "value": 1}})");
    ControlledPlayer game(data);
    game.Play();
    nlohmann::json state = game.State();
    ASSERT_EQ(ControlledPlayer::Find(state, "Revivable_Bridge")["repaired"], true);
    nlohmann::json converter = ControlledPlayer::Find(state, "Converter");
    ASSERT_TRUE(converter.is_object());
    EXPECT_EQ(converter["revived"], true);
    EXPECT_EQ(converter["repaired"], false);
    EXPECT_EQ(converter["input"], nlohmann::json::parse(R"({"Stone": 0, "Wood": 0})"));
    EXPECT_EQ(converter["output"], 0);
    EXPECT_EQ(ControlledPlayer::NeedOf(state, "Converter")["missing"],
              nlohmann::json::parse(R"({"Stone": 3, "Wood": 2})"));
    EXPECT_EQ(Near(state, "CurrencyZone_Dropable", "Stone")["free"], 3);
    const int woodSlots = Near(state, "CurrencyZone_Dropable", "Wood")["free"];

    // Pieces come in handfuls: what is carried past the repair and one conversion stays in the trays.
    ASSERT_GE(game.PickUp("Stone", 5), 5);
    ASSERT_GE(game.PickUp("Wood", 3), 3);
    game.WalkTo(c_WayX, c_WayZ);
    game.WalkTo(c_BridgeX, c_BridgeZ);
    game.WalkTo(c_PlateauX, c_PlateauZ);
    // Loose pieces touched on the way count too.
    const nlohmann::json carried = game.State()["stack"];
    const int stones = carried["Stone"], woods = carried["Wood"];

    state = StandOn(game, ControlledPlayer::NeedOf(state, "Converter"), 90);
    EXPECT_EQ(ControlledPlayer::Find(state, "Converter")["repaired"], true);
    EXPECT_EQ(state["stack"]["Stone"], stones - 3);
    EXPECT_EQ(state["stack"]["Wood"], woods - 2);
    const int droppedStones = std::min(stones - 3, 3), droppedWoods = std::min(woods - 2, woodSlots);

    StandOn(game, Near(state, "CurrencyZone_Dropable", "Stone"), 60);
    state = StandOn(game, Near(state, "CurrencyZone_Dropable", "Wood"), 90);
    EXPECT_EQ(state["stack"]["Stone"], stones - 3 - droppedStones);
    EXPECT_EQ(state["stack"]["Wood"], woods - 2 - droppedWoods);

    // In 0.5 s the inputs are in, 4 s later the crystal comes out and lands in a second.
    game.Frames(400);
    state = game.State();
    converter = ControlledPlayer::Find(state, "Converter");
    EXPECT_EQ(converter["input"], (nlohmann::json{{"Stone", droppedStones - 2}, {"Wood", droppedWoods - 1}}));
    EXPECT_EQ(converter["output"], 1);
    EXPECT_EQ(converter["converting"], false);

    const int crystals = state["stack"]["Crystal"];
    nlohmann::json made = Near(state, "Currency", "Crystal");
    state = StandOn(game, made, 30);
    EXPECT_EQ(state["stack"]["Crystal"], crystals + 1);
    EXPECT_EQ(ControlledPlayer::Find(state, "Converter")["output"], 0);
    EXPECT_EQ(game.Quit(), 0);
}
