// Level 1's core loop played through --control from a fresh save: grind a node, pick up what it and a
// spawn spot throw, pay a bubble spot, and see its circle grow and reach a dead object.
#include "app/ControlledPlayer.h"

#include <algorithm>
#include <cmath>

namespace
{
float Distance(const nlohmann::json& _A, const nlohmann::json& _B)
{
    return std::hypot(_A[0].get<float>() - _B[0].get<float>(), _A[2].get<float>() - _B[2].get<float>());
}
} // namespace

TEST(BubbleEndToEndTest, HarvestCarryAndPayASpotThatGrowsAndRevives)
{
    TempDir data;
    ControlledPlayer game(data);
    game.Play();

    // Grinding the rock beside the landing place until it is spent.
    const nlohmann::json rock = ControlledPlayer::Find(game.State(), "GrindCurrency", "RockNear");
    ASSERT_TRUE(rock.is_object());
    ASSERT_EQ(rock["grindable"], true);
    game.WalkTo(rock["position"][0].get<float>() + 0.8f, rock["position"][2].get<float>() + 0.1f);
    nlohmann::json node;
    for (int i = 0; i < 40; ++i)
    {
        game.Frames(30);
        node = ControlledPlayer::Find(game.State(), "GrindCurrency", "RockNear");
        if (node["step"] == node["steps"].get<int>() - 1)
            break;
    }
    ASSERT_EQ(node["step"], node["steps"].get<int>() - 1) << "the rock was never ground down";
    game.Frames(90); // the last pieces land and can be picked up

    // Stone lying near the landing place (thrown by the rock or the stone spot), nearest first.
    for (int picked = 0; picked < 12; ++picked)
    {
        const nlohmann::json state = game.State();
        if (state["stack"]["Stone"].get<int>() >= 3)
            break;
        const nlohmann::json& at = state["player"]["position"];
        const nlohmann::json* nearest = nullptr;
        for (const nlohmann::json& object : state["objects"])
            if (object["kind"] == "Currency" && object["currency"] == "Stone" &&
                std::hypot(object["position"][0].get<float>(), object["position"][2].get<float>()) < 12.f &&
                (!nearest || Distance(object["position"], at) < Distance((*nearest)["position"], at)))
                nearest = &object;
        ASSERT_NE(nearest, nullptr) << "no stone left to pick up";
        game.WalkTo((*nearest)["position"][0], (*nearest)["position"][2], 240);
        game.Frames(20);
    }
    ASSERT_GE(game.State()["stack"]["Stone"].get<int>(), 3);

    // The vein spot's first need asks 3 stone; standing in it pays.
    nlohmann::json before = game.State();
    EXPECT_EQ(ControlledPlayer::Find(before, "BubbleSpot", "VeinSpot")["inflated"], false);
    EXPECT_EQ(ControlledPlayer::Find(before, "Revivable_Prop", "ShrubSouth")["revived"], false);
    nlohmann::json zone;
    for (const nlohmann::json& object : before["objects"])
        if (object["kind"] == "NeedCurrency" && object["owner"] == "VeinSpot" && object["enabled"] == true)
            zone = object;
    ASSERT_TRUE(zone.is_object());
    EXPECT_EQ(zone["missing"], nlohmann::json::parse(R"({"Stone": 3})"));
    game.WalkTo(zone["position"][0], zone["position"][2]);
    game.Frames(240); // paid, inflated, grown

    const nlohmann::json after = game.State();
    const nlohmann::json spot = ControlledPlayer::Find(after, "BubbleSpot", "VeinSpot");
    EXPECT_EQ(spot["inflated"], true);
    EXPECT_EQ(spot["level"], 0);
    EXPECT_FLOAT_EQ(spot["radius"].get<float>(), 4.5f);
    EXPECT_EQ(ControlledPlayer::Find(after, "Revivable_Prop", "ShrubSouth")["revived"], true)
        << "the grown circle reaches the shrub";
    EXPECT_EQ(after["stack"]["Stone"].get<int>(), before["stack"]["Stone"].get<int>() - 3);
    EXPECT_EQ(game.Quit(), 0);
}
