// Level 1 played through --control as a player would: pick up pieces at the spawn spots, pay the
// outpost bridge in two visits across two runs, and cross it once it stands.
#include "TempDir.h"
#include "app/ControlledProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace
{
// The way into the outpost plateau, the bridge's need zone at its near end, and the plateau itself.
constexpr float c_ZoneX = -6.8f, c_ZoneZ = 3.5f;
constexpr float c_PlateauX = -11.5f, c_PlateauZ = 3.5f;
constexpr float c_BridgeFarEnd = -10.f;
// South of the tree and the snag that stand between the landing place and the bridge.
constexpr float c_WayX = -5.f, c_WayZ = 1.5f;
// Where the finger goes down, and how far the learning drags go (fractions of the screen).
constexpr float c_PressX = 0.5f, c_PressY = 0.5f, c_Reach = 0.05f;
constexpr int c_MaxPickUpWalks = 20;

class Level1Game
{
public:
    Level1Game(const TempDir& _Data) : m_Game(Arguments(_Data), _Data.Path() / "stderr.txt") {}

    nlohmann::json State() { return nlohmann::json::parse(m_Game.Send("state"), nullptr, false); }
    std::string Send(const std::string& _Command) { return m_Game.Send(_Command); }
    int Quit()
    {
        EXPECT_EQ(m_Game.Send("quit"), "ok");
        return m_Game.Wait();
    }

    void Play()
    {
        Send("frames 120");
        EXPECT_EQ(Send("click PlayButton"), "ok");
        Send("frames 300");
        ASSERT_EQ(State()["phase"], "GAME");
        // Learn how far a small drag right and a small drag up walk: the screen is not square, so the
        // same fraction of it is a different push across and up.
        m_Right = Drag(c_PressX + c_Reach, c_PressY);
        m_Up = Drag(c_PressX, c_PressY - c_Reach);
    }

    // Steers with the joystick towards (_X, _Z) until the astronaut is there or _Frames ran out,
    // then lets go and stands still for a frame. Returns where it stands.
    nlohmann::json WalkTo(float _X, float _Z, int _Frames = 600)
    {
        Press();
        for (int frame = 0; frame < _Frames; frame += 5)
        {
            nlohmann::json at = State()["player"]["position"];
            const float dx = _X - at[0].get<float>(), dz = _Z - at[2].get<float>();
            const float distance = std::hypot(dx, dz);
            if (distance < 0.25f)
                break;
            // (dx, dz) = a × right + b × up.
            const float det = m_Right.x * m_Up.y - m_Right.y * m_Up.x;
            const float a = (dx * m_Up.y - dz * m_Up.x) / det, b = (m_Right.x * dz - m_Right.y * dx) / det;
            // As hard a push as the longer learning drag: the knob stays inside its rim, whose base
            // would otherwise follow the finger and bend the next steps.
            const float scale = c_Reach * std::max(Length(m_Right), Length(m_Up)) /
                                Length({a * m_Right.x + b * m_Up.x, a * m_Right.y + b * m_Up.y});
            Send("move " + std::to_string(c_PressX + scale * a) + " " + std::to_string(c_PressY - scale * b));
            Send("frames 5");
        }
        Send("up");
        Send("frames 1");
        return State()["player"]["position"];
    }

    // Walks over every piece of _Currency lying in the world, nearest first.
    void PickUp(const std::string& _Currency)
    {
        // A piece out of reach fails the test rather than walking at it until the time-out.
        for (int walk = 0; walk < c_MaxPickUpWalks; ++walk)
        {
            nlohmann::json state = State();
            const nlohmann::json& at = state["player"]["position"];
            const nlohmann::json* nearest = nullptr;
            float best = 1e9f;
            for (const nlohmann::json& object : state["objects"])
                if (object["kind"] == "Currency" && object["currency"] == _Currency)
                {
                    float d = std::hypot(object["position"][0].get<float>() - at[0].get<float>(),
                                         object["position"][2].get<float>() - at[2].get<float>());
                    if (d < best)
                        best = d, nearest = &object;
                }
            if (!nearest)
                return;
            WalkTo((*nearest)["position"][0], (*nearest)["position"][2], 300);
            Send("frames 30"); // the piece flies onto the back
        }
        ADD_FAILURE() << "pieces of " << _Currency << " are still lying after " << c_MaxPickUpWalks
                      << " walks";
    }

    static nlohmann::json Find(const nlohmann::json& _State, const std::string& _Kind,
                               const std::string& _Owner = "")
    {
        for (const nlohmann::json& object : _State["objects"])
            if (object["kind"] == _Kind && (_Owner.empty() || object["owner"] == _Owner))
                return object;
        return nullptr;
    }

private:
    struct Vec2
    {
        float x = 0.f, y = 0.f;
    };
    static float Length(Vec2 _V) { return std::hypot(_V.x, _V.y); }

    // A press far from the joystick's rest puts its base under the finger, so drags count from there.
    void Press()
    {
        Send("down " + std::to_string(c_PressX) + " " + std::to_string(c_PressY));
        Send("frames 1");
    }

    // The world way (x, z) walked by a short drag from the press to (_X, _Y): the push is proportional
    // to the drag inside the knob's rim, so these ways add up as the drags do.
    Vec2 Drag(float _X, float _Y)
    {
        nlohmann::json from = State()["player"]["position"];
        Press();
        Send("move " + std::to_string(_X) + " " + std::to_string(_Y));
        Send("frames 12");
        Send("up");
        Send("frames 10");
        nlohmann::json to = State()["player"]["position"];
        Vec2 way{to[0].get<float>() - from[0].get<float>(), to[2].get<float>() - from[2].get<float>()};
        EXPECT_GT(Length(way), 0.1f);
        return way;
    }

    static std::string Arguments(const TempDir& _Data)
    {
        return "--headless --save-dir " + (_Data.Path() / "save").string();
    }
    ControlledProgram m_Game;
    Vec2 m_Right, m_Up;
};

TEST(RepairEndToEndTest, TheBridgeIsPaidInTwoVisitsKeptAcrossRunsAndThenCrossed)
{
    TempDir data;
    {
        Level1Game game(data);
        game.Play();
        nlohmann::json fresh = game.State();
        nlohmann::json bridge = Level1Game::Find(fresh, "Revivable_Bridge");
        ASSERT_FALSE(bridge.is_null());
        EXPECT_EQ(bridge["revived"], true);
        EXPECT_EQ(bridge["repaired"], false);
        EXPECT_EQ(Level1Game::Find(fresh, "NeedCurrency", "Bridge")["missing"],
                  nlohmann::json::parse(R"({"Stone": 4, "Wood": 2})"));

        // The ravine and the unbuilt bridge keep the astronaut off the plateau.
        nlohmann::json stopped = game.WalkTo(c_PlateauX, c_PlateauZ, 300);
        EXPECT_GT(stopped[0].get<float>(), -8.f);

        // Six stones from the stone spot, four of them paid standing at the bridge.
        game.PickUp("Stone");
        EXPECT_EQ(game.State()["stack"]["Stone"], 6);
        game.WalkTo(c_WayX, c_WayZ);
        game.WalkTo(c_ZoneX, c_ZoneZ);
        game.Send("frames 60");
        nlohmann::json paid = game.State();
        EXPECT_EQ(paid["stack"]["Stone"], 2);
        nlohmann::json need = Level1Game::Find(paid, "NeedCurrency", "Bridge");
        EXPECT_EQ(need["missing"], nlohmann::json::parse(R"({"Stone": 0, "Wood": 2})"));
        EXPECT_EQ(need["enabled"], true);
        EXPECT_EQ(game.Quit(), 0);
    }
    {
        Level1Game game(data);
        game.Play();
        nlohmann::json again = game.State();
        EXPECT_EQ(Level1Game::Find(again, "NeedCurrency", "Bridge")["missing"],
                  nlohmann::json::parse(R"({"Stone": 0, "Wood": 2})"));
        EXPECT_EQ(Level1Game::Find(again, "Revivable_Bridge")["repaired"], false);

        game.PickUp("Wood");
        game.WalkTo(c_WayX, c_WayZ);
        game.WalkTo(c_ZoneX, c_ZoneZ);
        game.Send("frames 60");
        nlohmann::json repaired = game.State();
        EXPECT_EQ(Level1Game::Find(repaired, "Revivable_Bridge")["repaired"], true);
        nlohmann::json done = Level1Game::Find(repaired, "NeedCurrency", "Bridge");
        EXPECT_EQ(done["validated"], true);
        EXPECT_EQ(done["enabled"], false) << "the need is gone: no panel, no payment";

        nlohmann::json across = game.WalkTo(c_PlateauX, c_PlateauZ, 300);
        EXPECT_LT(across[0].get<float>(), c_BridgeFarEnd);
        EXPECT_EQ(game.Quit(), 0);
    }
}
} // namespace
