// A player for end-to-end tests: plays the real game through --control as a person would — a finger
// on the on-screen joystick steering towards world positions, standing still to pay or pick up — and
// reads what happened from the state dump.
#pragma once

#include "TempDir.h"
#include "app/ControlledProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

class ControlledPlayer
{
public:
    explicit ControlledPlayer(const TempDir& _Data)
        : m_Game("--headless --save-dir " + (_Data.Path() / "save").string(), _Data.Path() / "stderr.txt")
    {
    }

    std::string Send(const std::string& _Command) { return m_Game.Send(_Command); }
    nlohmann::json State() { return nlohmann::json::parse(m_Game.Send("state"), nullptr, false); }
    void Frames(int _Count) { EXPECT_EQ(Send("frames " + std::to_string(_Count)).rfind("ok ", 0), 0u); }
    int Quit()
    {
        EXPECT_EQ(Send("quit"), "ok");
        return m_Game.Wait();
    }

    // From the main menu into play.
    void Play()
    {
        Frames(120);
        EXPECT_EQ(Send("click PlayButton"), "ok");
        Frames(300);
        ASSERT_EQ(State()["phase"], "GAME");
    }

    // Holds the joystick towards (_X, _Z) until the astronaut stands within 0.3 of it or _Frames
    // ran out, then lets go. The joystick's centre is fixed on the screen and screen up walks +z.
    nlohmann::json WalkTo(float _X, float _Z, int _Frames = 600)
    {
        Send("down " + Fraction(c_StickX) + " " + Fraction(c_StickY));
        Frames(1);
        for (int frame = 0; frame < _Frames; frame += 3)
        {
            const nlohmann::json at = State()["player"]["position"];
            const float dx = _X - at[0].get<float>(), dz = _Z - at[2].get<float>();
            const float distance = std::hypot(dx, dz);
            if (distance < 0.3f)
                break;
            // A push of 50 pixels on the 540 × 960 screen.
            Send("move " + Fraction(c_StickX + 50.f * dx / distance / 540.f) + " " +
                 Fraction(c_StickY - 50.f * dz / distance / 960.f));
            Frames(3);
        }
        Send("up");
        Frames(1);
        return State()["player"]["position"];
    }

    // The first object of _Kind named _Name (any name when empty) in _State; null when none.
    static nlohmann::json Find(const nlohmann::json& _State, const std::string& _Kind,
                               const std::string& _Name = "")
    {
        for (const nlohmann::json& object : _State["objects"])
            if (object["kind"] == _Kind && (_Name.empty() || object["name"] == _Name))
                return object;
        return nullptr;
    }

private:
    static constexpr float c_StickX = 0.5f, c_StickY = 0.8f; // the joystick's centre, screen fractions
    static std::string Fraction(float _Value) { return std::to_string(std::clamp(_Value, 0.f, 1.f)); }

    ControlledProgram m_Game;
};
