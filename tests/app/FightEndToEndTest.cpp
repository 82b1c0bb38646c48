// Level 1's crawler nest fought through --control as a player would: step out of the air towards a
// crawler until it turns on the astronaut, fall back into the air where life refills, and shoot it
// down as it follows; three times. The nest's wall then sinks, the money cache behind it can be picked
// up, and the dead stay dead in the next run.
#include "app/ControlledPlayer.h"

namespace
{
// Inside the landing circle, and a way point east of the stone rock between it and the nest.
constexpr float c_HomeX = 3.f, c_HomeZ = 4.2f;
constexpr float c_WayX = 8.5f, c_WayZ = 5.5f;
// In front of the nest's wall, and the cache behind it.
constexpr float c_GateX = 11.5f, c_GateZ = 13.8f;
constexpr float c_CacheX = 11.5f, c_CacheZ = 17.5f;

nlohmann::json FindEnemy(const nlohmann::json& _State, const std::string& _Name)
{
    return ControlledPlayer::Find(_State, "Enemy", _Name);
}

// The living crawler nearest to the way point; null when none is left.
nlohmann::json NearestLiving(const nlohmann::json& _State)
{
    nlohmann::json nearest;
    float best = 1e9f;
    for (const nlohmann::json& object : _State["objects"])
        if (object["kind"] == "Enemy" && object["alive"] == true)
        {
            const float d = std::hypot(object["position"][0].get<float>() - c_WayX,
                                       object["position"][2].get<float>() - c_WayZ);
            if (d < best)
            {
                best = d;
                nearest = object;
            }
        }
    return nearest;
}
} // namespace

TEST(FightEndToEndTest, TheCrawlerNestIsFoughtFromTheAirItsWallSinksAndItsDeadStayDead)
{
    TempDir data;
    {
        ControlledPlayer game(data);
        game.Play();
        nlohmann::json nest = ControlledPlayer::Find(game.State(), "EnemyCollectible", "CrawlerNest");
        ASSERT_TRUE(nest.is_object());
        EXPECT_EQ(nest["killed"], 0);
        EXPECT_EQ(nest["total"], 3);
        EXPECT_EQ(nest["blocker"], true);

        // The wall keeps the astronaut out of the cache.
        game.WalkTo(c_HomeX, c_HomeZ);
        for (int round = 0; round < 6; ++round)
        {
            const nlohmann::json target = NearestLiving(game.State());
            if (target.is_null())
                break;
            const std::string name = target["name"];
            game.WalkTo(c_WayX, c_WayZ);
            game.WalkTo(target["position"][0], target["position"][2], 300,
                        [&](const nlohmann::json& _State)
                        { return FindEnemy(_State, name)["state"] != "IDLE"; });
            game.WalkTo(c_WayX, c_WayZ);
            game.WalkTo(c_HomeX, c_HomeZ);
            for (int wait = 0; wait < 40 && FindEnemy(game.State(), name)["alive"] == true; ++wait)
                game.Frames(15);
            const nlohmann::json after = game.State();
            EXPECT_EQ(FindEnemy(after, name)["alive"], false) << name;
            EXPECT_NE(after["player"]["state"], "DIE") << "fought from the air, the astronaut lives";
        }
        game.Frames(120); // the wall sinks
        nlohmann::json won = game.State();
        nest = ControlledPlayer::Find(won, "EnemyCollectible", "CrawlerNest");
        EXPECT_EQ(nest["killed"], 3);
        EXPECT_EQ(nest["blocker"], false);
        EXPECT_EQ(won["stack"]["Money"], 15) << "five coins from each crawler";

        game.WalkTo(c_WayX, c_WayZ);
        game.WalkTo(c_GateX, c_GateZ);
        nlohmann::json inside = game.WalkTo(c_CacheX, c_CacheZ, 300);
        EXPECT_LT(std::hypot(inside[0].get<float>() - c_CacheX, inside[2].get<float>() - c_CacheZ), 0.5f);
        game.Frames(30);
        EXPECT_GT(game.State()["stack"]["Money"].get<int>(), 15) << "the cache's coins are picked up";
        EXPECT_EQ(game.Quit(), 0);
    }
    {
        ControlledPlayer game(data);
        game.Play();
        const nlohmann::json again = game.State();
        EXPECT_TRUE(ControlledPlayer::Find(again, "Enemy").is_null()) << "the dead stay dead";
        nlohmann::json nest = ControlledPlayer::Find(again, "EnemyCollectible", "CrawlerNest");
        EXPECT_EQ(nest["killed"], 3);
        EXPECT_EQ(nest["blocker"], false);
        EXPECT_EQ(game.Quit(), 0);
    }
}
