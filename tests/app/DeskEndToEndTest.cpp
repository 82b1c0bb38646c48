// Level 1's desk played through --control from a fresh save: stop at the desk and it opens, buy a
// speed level with a rewarded video, close the desk and walk faster by the table's factor; grind,
// pick up and sell stone for money.
#include "app/ControlledPlayer.h"

namespace
{
// Holds the joystick 50 pixels towards screen up (the world's +z) for _Frames frames from wherever
// the astronaut stands; returns how far it went.
float HoldNorth(ControlledPlayer& _Game, int _Frames)
{
    const nlohmann::json from = _Game.State()["player"]["position"];
    _Game.Send("down 0.5 0.8");
    _Game.Frames(1);
    _Game.Send("move 0.5 " + std::to_string(0.8f - 50.f / 960.f));
    _Game.Frames(_Frames);
    _Game.Send("up");
    _Game.Frames(1);
    const nlohmann::json to = _Game.State()["player"]["position"];
    return std::hypot(to[0].get<float>() - from[0].get<float>(), to[2].get<float>() - from[2].get<float>());
}

// Walks onto the desk's zone and stops: the desk opens and the astronaut walks to its spot.
nlohmann::json StopAtTheDesk(ControlledPlayer& _Game)
{
    const nlohmann::json desk = ControlledPlayer::Find(_Game.State(), "Desk_Character");
    EXPECT_TRUE(desk.is_object()) << "level 1 has a desk";
    if (!desk.is_object())
        return nullptr;
    _Game.WalkTo(desk["spot"][0], desk["spot"][2]);
    _Game.Frames(60);
    return _Game.State();
}

void Click(ControlledPlayer& _Game, const std::string& _Button)
{
    EXPECT_TRUE(_Game.State()["buttons"].contains(_Button)) << _Button << " is not shown";
    EXPECT_EQ(_Game.Send("click " + _Button), "ok");
    _Game.Frames(2);
}
} // namespace

TEST(DeskEndToEndTest, BuySpeedWithAVideoThenSellStoneForMoney)
{
    TempDir data;
    ControlledPlayer game(data);
    game.Play();
    nlohmann::json state = game.State();
    EXPECT_EQ(state["desk"], nlohmann::json::parse(R"({"open": false, "tab": "upgrade"})"));
    const float before = HoldNorth(game, 30);
    game.WalkTo(0.f, 0.f);

    state = StopAtTheDesk(game);
    EXPECT_EQ(state["desk"], nlohmann::json::parse(R"({"open": true, "tab": "upgrade"})"));
    EXPECT_EQ(state["player"]["state"], "IDLE");
    EXPECT_EQ(state["stack"]["Money"], 0);

    // No money: the speed button offers a video, whose card rewards after its countdown.
    Click(game, "BuySpeed");
    game.Frames(330);
    state = game.State();
    EXPECT_EQ(state["upgrades"]["Speed"], 1);
    EXPECT_EQ(state["stack"]["Money"], 0);

    Click(game, "UpgradeCloseButton");
    game.Frames(30);
    state = game.State();
    EXPECT_EQ(state["desk"]["open"], false);
    // Off the desk's zone before stopping, or the desk opens again.
    game.WalkTo(0.f, 0.f);
    EXPECT_EQ(game.State()["desk"]["open"], false);
    const float after = HoldNorth(game, 30);
    EXPECT_NEAR(after / before, 5.5f / 5.f, 0.03f) << before << " then " << after;

    // Stone from the rock by the landing place, sold at the desk.
    game.GrindDown("RockNear");
    const int stone = game.PickUp("Stone", 3);
    ASSERT_GE(stone, 3);
    state = StopAtTheDesk(game);
    ASSERT_EQ(state["desk"]["open"], true);
    Click(game, "ShopTabButton");
    EXPECT_EQ(game.State()["desk"]["tab"], "shop");
    Click(game, "SellStone");
    game.Frames(120); // the money flies in
    state = game.State();
    EXPECT_EQ(state["stack"]["Stone"], 0);
    EXPECT_EQ(state["stack"]["Money"], stone); // a stone sells for 1
    Click(game, "ShopCloseButton");
    EXPECT_EQ(game.State()["desk"]["open"], false);
    EXPECT_EQ(game.Quit(), 0);
}
