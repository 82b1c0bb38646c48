// Level 1 played through --control as a player would: pick up pieces at the spawn spots, pay the
// outpost bridge in two visits across two runs, and cross it once it stands.
#include "app/ControlledPlayer.h"

namespace
{
// The way into the outpost plateau, the bridge's need zone at its near end, and the plateau itself.
constexpr float c_ZoneX = -6.8f, c_ZoneZ = 3.5f;
constexpr float c_PlateauX = -11.5f, c_PlateauZ = 3.5f;
constexpr float c_BridgeFarEnd = -10.f;
// South of the tree and the snag that stand between the landing place and the bridge.
constexpr float c_WayX = -5.f, c_WayZ = 1.5f;
} // namespace

TEST(RepairEndToEndTest, TheBridgeIsPaidInTwoVisitsKeptAcrossRunsAndThenCrossed)
{
    TempDir data;
    {
        ControlledPlayer game(data);
        game.Play();
        nlohmann::json fresh = game.State();
        nlohmann::json bridge = ControlledPlayer::Find(fresh, "Revivable_Bridge");
        ASSERT_FALSE(bridge.is_null());
        EXPECT_EQ(bridge["revived"], true);
        EXPECT_EQ(bridge["repaired"], false);
        EXPECT_EQ(ControlledPlayer::NeedOf(fresh, "Bridge")["missing"],
                  nlohmann::json::parse(R"({"Stone": 4, "Wood": 2})"));

        // The ravine and the unbuilt bridge keep the astronaut off the plateau.
        nlohmann::json stopped = game.WalkTo(c_PlateauX, c_PlateauZ, 300);
        EXPECT_GT(stopped[0].get<float>(), -8.f);

        // Six stones from the stone spot, four of them paid standing at the bridge.
        EXPECT_EQ(game.PickUp("Stone", 6), 6);
        game.WalkTo(c_WayX, c_WayZ);
        game.WalkTo(c_ZoneX, c_ZoneZ);
        game.Frames(60);
        nlohmann::json paid = game.State();
        EXPECT_EQ(paid["stack"]["Stone"], 2);
        nlohmann::json need = ControlledPlayer::NeedOf(paid, "Bridge");
        EXPECT_EQ(need["missing"], nlohmann::json::parse(R"({"Stone": 0, "Wood": 2})"));
        EXPECT_EQ(need["enabled"], true);
        EXPECT_EQ(game.Quit(), 0);
    }
    {
        ControlledPlayer game(data);
        game.Play();
        nlohmann::json again = game.State();
        EXPECT_EQ(ControlledPlayer::NeedOf(again, "Bridge")["missing"],
                  nlohmann::json::parse(R"({"Stone": 0, "Wood": 2})"));
        EXPECT_EQ(ControlledPlayer::Find(again, "Revivable_Bridge")["repaired"], false);

        EXPECT_GE(game.PickUp("Wood", 2), 2);
        game.WalkTo(c_WayX, c_WayZ);
        game.WalkTo(c_ZoneX, c_ZoneZ);
        game.Frames(60);
        nlohmann::json repaired = game.State();
        EXPECT_EQ(ControlledPlayer::Find(repaired, "Revivable_Bridge")["repaired"], true);
        nlohmann::json done = ControlledPlayer::NeedOf(repaired, "Bridge");
        EXPECT_EQ(done["validated"], true);
        EXPECT_EQ(done["enabled"], false) << "the need is gone: no panel, no payment";

        nlohmann::json across = game.WalkTo(c_PlateauX, c_PlateauZ, 300);
        EXPECT_LT(across[0].get<float>(), c_BridgeFarEnd);
        EXPECT_EQ(game.Quit(), 0);
    }
}
