// Level 1's first goals followed through --control from a fresh save as a player would: read the
// running goal and its target from the dump, do what it asks there, and see it saved and the next
// one begin; a new run resumes after the goals reached.
#include "app/ControlledPlayer.h"

namespace
{
float Distance(const nlohmann::json& _A, const nlohmann::json& _B)
{
    return std::hypot(_A[0].get<float>() - _B[0].get<float>(), _A[2].get<float>() - _B[2].get<float>());
}

// The object of _Kind standing at the goal's target.
nlohmann::json AtTarget(const nlohmann::json& _State, const std::string& _Kind)
{
    for (const nlohmann::json& object : _State["objects"])
        if (object["kind"] == _Kind && Distance(object["position"], _State["goal"]["target"]) < 0.1f)
            return object;
    ADD_FAILURE() << "no " << _Kind << " at the goal's target " << _State["goal"].dump();
    return nullptr;
}

// Grinds the node the goal points at and picks up _Amount of _Currency.
void CollectAtTarget(ControlledPlayer& _Game, const std::string& _Currency, int _Amount)
{
    const nlohmann::json node = AtTarget(_Game.State(), "GrindCurrency");
    ASSERT_TRUE(node.is_object());
    EXPECT_EQ(node["currency"], _Currency);
    _Game.WalkTo(0.f, 0.f); // GrindDown walks up from the landing place's side
    _Game.GrindDown(node["name"]);
    EXPECT_GE(_Game.PickUp(_Currency, _Amount), _Amount);
}

void ExpectGoal(const nlohmann::json& _Goal, int _Index, const std::string& _Step, const std::string& _Kind)
{
    EXPECT_EQ(_Goal["index"], _Index) << _Goal.dump();
    EXPECT_EQ(_Goal["step"], _Step);
    EXPECT_EQ(_Goal["kind"], _Kind);
    EXPECT_EQ(_Goal["started"], true);
    EXPECT_EQ(_Goal["done"], _Index);
}
} // namespace

TEST(GoalsEndToEndTest, TheFirstThreeGoalsAreFollowedSavedAndResumedAfter)
{
    TempDir data;
    {
        ControlledPlayer game(data);
        game.Play();
        nlohmann::json goal = game.State()["goal"];
        ExpectGoal(goal, 0, "CollectStone", "CollectCurrency");
        EXPECT_GT(goal["count"].get<int>(), 3);

        CollectAtTarget(game, "Stone", 3);
        goal = game.State()["goal"];
        ExpectGoal(goal, 1, "CollectWood", "CollectCurrency");

        CollectAtTarget(game, "Wood", 3);
        nlohmann::json state = game.State();
        ExpectGoal(state["goal"], 2, "PayEastSpot", "ExtendBubble");
        const nlohmann::json spot = AtTarget(state, "BubbleSpot");
        ASSERT_TRUE(spot.is_object());
        EXPECT_EQ(spot["inflated"], false);

        // The spot's open price stands beside it.
        const nlohmann::json need = ControlledPlayer::NeedOf(state, spot["name"]);
        game.WalkTo(need["position"][0], need["position"][2]);
        game.Frames(240);
        state = game.State();
        EXPECT_EQ(ControlledPlayer::Find(state, "BubbleSpot", spot["name"])["inflated"], true);
        ExpectGoal(state["goal"], 3, "ZoomOut", "ZoomOut");
        EXPECT_TRUE(state["goal"]["target"].is_null()) << "zooming out is about no place";
        EXPECT_EQ(game.Quit(), 0);
    }
    const nlohmann::json level = nlohmann::json::parse(data.Read("save/Save/Level.es3"), nullptr, false);
    for (const char* key : {"Goal_CollectStone", "Goal_CollectWood", "Goal_PayEastSpot"})
    {
        ASSERT_TRUE(level.contains(key)) << key << " in " << level.dump();
        EXPECT_EQ(level[key]["value"], true) << key;
    }
    EXPECT_FALSE(level.contains("Goal_ZoomOut"));
    {
        ControlledPlayer game(data);
        game.Play();
        ExpectGoal(game.State()["goal"], 3, "ZoomOut", "ZoomOut");
        EXPECT_EQ(game.Quit(), 0);
    }
}
