// Level 1's core loop played through --control from a fresh save: grind a node, pick up what it (and
// a spawn spot) throws, pay a bubble spot, see its circle grow and revive what it reaches — a dead
// shrub, and a dead node that can then be ground.
#include "app/ControlledPlayer.h"

namespace
{
// Stands in the spot's open need until it is paid and the circle has grown; returns the state after.
nlohmann::json Pay(ControlledPlayer& _Game, const std::string& _Spot, const nlohmann::json& _Missing)
{
    const nlohmann::json zone = ControlledPlayer::NeedOf(_Game.State(), _Spot);
    EXPECT_TRUE(zone.is_object()) << _Spot;
    if (!zone.is_object())
        return nullptr;
    EXPECT_EQ(zone["missing"], _Missing) << _Spot;
    _Game.WalkTo(zone["position"][0], zone["position"][2]);
    _Game.Frames(240);
    return _Game.State();
}
} // namespace

TEST(BubbleEndToEndTest, HarvestCarryAndPaySpotsThatGrowAndRevive)
{
    TempDir data;
    ControlledPlayer game(data);
    game.Play();
    nlohmann::json state = game.State();
    EXPECT_EQ(ControlledPlayer::Find(state, "GrindCurrency", "RockNear")["grindable"], true);
    EXPECT_EQ(ControlledPlayer::Find(state, "GrindCurrency", "RockEast")["grindable"], false);
    EXPECT_EQ(ControlledPlayer::Find(state, "Revivable_Prop", "ShrubSouth")["revived"], false);
    EXPECT_EQ(ControlledPlayer::Find(state, "BubbleSpot", "VeinSpot")["inflated"], false);

    // Stone from the rock beside the landing place pays the vein spot.
    nlohmann::json rock = game.GrindDown("RockNear");
    EXPECT_EQ(rock["step"], rock["steps"].get<int>() - 1) << "the rock was never ground down";
    ASSERT_GE(game.PickUp("Stone", 3), 3);
    state = Pay(game, "VeinSpot", nlohmann::json::parse(R"({"Stone": 3})"));
    nlohmann::json spot = ControlledPlayer::Find(state, "BubbleSpot", "VeinSpot");
    EXPECT_EQ(spot["inflated"], true);
    EXPECT_EQ(spot["level"], 0);
    EXPECT_FLOAT_EQ(spot["radius"].get<float>(), 4.5f);
    EXPECT_EQ(ControlledPlayer::Find(state, "Revivable_Prop", "ShrubSouth")["revived"], true)
        << "the grown circle reaches the shrub";

    // Wood from the snag pays the east spot, whose circle revives the far rock: it can then be ground.
    game.GrindDown("SnagNear");
    ASSERT_GE(game.PickUp("Wood", 3), 3);
    state = Pay(game, "EastSpot", nlohmann::json::parse(R"({"Wood": 3})"));
    spot = ControlledPlayer::Find(state, "BubbleSpot", "EastSpot");
    EXPECT_EQ(spot["inflated"], true);
    EXPECT_FLOAT_EQ(spot["radius"].get<float>(), 5.5f);
    EXPECT_EQ(ControlledPlayer::Find(state, "GrindCurrency", "RockEast")["grindable"], true);
    rock = game.GrindDown("RockEast");
    EXPECT_GT(rock["step"].get<int>(), 0) << "the revived rock is ground";
    EXPECT_EQ(game.Quit(), 0);
}
