// Level 1's stone drill played through --control: revived by the vein spot's bubble, unlocked with
// stone, its stock drawn by standing beside it, and full again after two days with the game closed.
#include "app/ControlledPlayer.h"

namespace
{
// Between the vein spot and the drill, out of reach of the drill's stock.
constexpr float c_AwayX = 1.5f, c_AwayZ = -4.f;

nlohmann::json Drill(const nlohmann::json& _State)
{
    return ControlledPlayer::Find(_State, "GenerateCurrency", "StoneDrill");
}
} // namespace

TEST(MachineEndToEndTest, TheDrillIsUnlockedDrawnAndFilledWhileTheGameIsClosed)
{
    TempDir data;
    {
        ControlledPlayer game(data);
        game.Play();
        nlohmann::json state = game.State();
        ASSERT_TRUE(Drill(state).is_object());
        EXPECT_EQ(Drill(state)["unlocked"], false);
        EXPECT_EQ(ControlledPlayer::Find(state, "Revivable", "StoneDrill")["revived"], false);

        // The vein spot's bubble reaches the drill; two more stones unlock it.
        game.GrindDown("RockNear");
        ASSERT_GE(game.PickUp("Stone", 5), 5);
        nlohmann::json vein = ControlledPlayer::NeedOf(state, "VeinSpot");
        game.WalkTo(vein["position"][0], vein["position"][2]);
        game.Frames(240);
        state = game.State();
        EXPECT_EQ(ControlledPlayer::Find(state, "Revivable", "StoneDrill")["revived"], true);
        nlohmann::json unlock = ControlledPlayer::NeedOf(state, "StoneDrill");
        ASSERT_EQ(unlock["enabled"], true);
        EXPECT_EQ(unlock["missing"], nlohmann::json::parse(R"({"Stone": 2})"));
        game.WalkTo(unlock["position"][0], unlock["position"][2]);
        game.Frames(60);
        state = game.State();
        EXPECT_EQ(Drill(state)["unlocked"], true);
        EXPECT_EQ(Drill(state)["capacity"], 6);

        // Away from it for ten seconds: a piece every three.
        game.WalkTo(c_AwayX, c_AwayZ);
        game.Frames(600);
        state = game.State();
        const int stock = Drill(state)["stock"];
        EXPECT_GE(stock, 3);
        const int carried = state["stack"]["Stone"];

        // Standing beside it draws the stock into the bag.
        const nlohmann::json at = Drill(state)["position"];
        const float besideX = 0.4f * at[0].get<float>() + 0.6f * unlock["position"][0].get<float>();
        const float besideZ = 0.4f * at[2].get<float>() + 0.6f * unlock["position"][2].get<float>();
        game.WalkTo(besideX, besideZ);
        game.Frames(30);
        state = game.State();
        EXPECT_LE(Drill(state)["stock"].get<int>(), 1);
        EXPECT_GE(state["stack"]["Stone"].get<int>(), carried + stock);
        game.WalkTo(c_AwayX, c_AwayZ);
        EXPECT_EQ(game.Quit(), 0);
    }
    {
        // Two days later the stock is full, which seven seconds of menu and landing cannot make.
        ControlledPlayer game(data, "--clock-offset 172800");
        game.Play();
        nlohmann::json drill = Drill(game.State());
        EXPECT_EQ(drill["unlocked"], true);
        EXPECT_EQ(drill["stock"], 6);
        EXPECT_EQ(drill["capacity"], 6);
        EXPECT_EQ(game.Quit(), 0);
    }
}
