// A player for end-to-end tests: plays the real game through --control as a person would — a finger
// on the on-screen joystick steering towards world positions, standing still to pay or pick up — and
// reads what happened from the state dump.
#pragma once

#include "TempDir.h"
#include "app/ControlledProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

class ControlledPlayer
{
public:
    // _Options are added to the command line ("--clock-offset 172800").
    explicit ControlledPlayer(const TempDir& _Data, const std::string& _Options = "")
        : m_Game("--headless --save-dir " + (_Data.Path() / "save").string() + " " + _Options,
                 _Data.Path() / "stderr.txt")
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

    // The first interstitial card comes after a minute of play and pauses the game until it is closed.
    void CloseFirstAdvert()
    {
        for (int i = 0; i < 150 && !State()["buttons"].contains("AdCloseButton"); ++i)
            Frames(30);
        ASSERT_TRUE(State()["buttons"].contains("AdCloseButton"));
        EXPECT_EQ(Send("click AdCloseButton"), "ok");
        Frames(2);
    }

    // Holds the joystick towards (_X, _Z) until the astronaut stands within 0.3 of it, _Frames ran out
    // or _Stop holds for the state, then lets go. The joystick's centre is fixed on the screen and
    // screen up walks +z.
    nlohmann::json WalkTo(float _X, float _Z, int _Frames = 600,
                          const std::function<bool(const nlohmann::json&)>& _Stop = {})
    {
        Send("down " + Fraction(c_StickX) + " " + Fraction(c_StickY));
        Frames(1);
        for (int frame = 0; frame < _Frames; frame += 3)
        {
            const nlohmann::json state = State();
            if (_Stop && _Stop(state))
                break;
            const nlohmann::json& at = state["player"]["position"];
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

    // Runs frames until the phase is _Phase, at most _Frames; returns the state then.
    nlohmann::json RunUntilPhase(const std::string& _Phase, int _Frames)
    {
        nlohmann::json state = State();
        for (int frame = 0; frame < _Frames && state["phase"] != _Phase; frame += 10)
        {
            Frames(10);
            state = State();
        }
        return state;
    }

    // Walks up to the resource node _Name from the side facing the landing place and stands still
    // while it is ground, until its last step. Returns the node's entry at the end.
    nlohmann::json GrindDown(const std::string& _Name)
    {
        nlohmann::json node = Find(State(), "GrindCurrency", _Name);
        EXPECT_TRUE(node.is_object()) << _Name;
        if (!node.is_object())
            return node;
        const float x = node["position"][0], z = node["position"][2], away = std::hypot(x, z);
        WalkTo(x - 0.8f * x / away, z - 0.8f * z / away);
        for (int i = 0; i < 40 && node["step"] != node["steps"].get<int>() - 1; ++i)
        {
            Frames(30);
            node = Find(State(), "GrindCurrency", _Name);
        }
        Frames(90); // the last pieces land and can be picked up
        return node;
    }

    // Picks up pieces of _Currency lying within 14 of the landing place, nearest first, until _Amount
    // is carried (a piece still lying after a walk to it is out of reach: left). Returns the amount
    // carried.
    int PickUp(const std::string& _Currency, int _Amount)
    {
        std::vector<nlohmann::json> outOfReach; // pieces still lying after a walk to them
        for (int walk = 0; walk < 16; ++walk)
        {
            const nlohmann::json state = State();
            if (state["stack"][_Currency].get<int>() >= _Amount)
                break;
            const nlohmann::json& at = state["player"]["position"];
            const nlohmann::json* nearest = nullptr;
            for (const nlohmann::json& object : state["objects"])
            {
                const nlohmann::json& where = object["position"];
                const bool left =
                    std::any_of(outOfReach.begin(), outOfReach.end(),
                                [&](const nlohmann::json& _Left) { return Distance(_Left, where) < 0.05f; });
                if (object["kind"] == "Currency" && object["currency"] == _Currency && !left &&
                    std::hypot(where[0].get<float>(), where[2].get<float>()) < 14.f &&
                    (!nearest || Distance(where, at) < Distance((*nearest)["position"], at)))
                    nearest = &object;
            }
            if (!nearest)
                break;
            const nlohmann::json target = (*nearest)["position"];
            WalkTo(target[0], target[2], 240);
            Frames(20);
            const nlohmann::json after = State();
            for (const nlohmann::json& object : after["objects"])
                if (object["kind"] == "Currency" && Distance(object["position"], target) < 0.05f)
                    outOfReach.push_back(target);
        }
        return State()["stack"][_Currency];
    }

    // Stands in the open need of _Owner until it is paid; returns the state after, null when _Owner
    // has no need.
    nlohmann::json PayAt(const std::string& _Owner)
    {
        const nlohmann::json need = NeedOf(State(), _Owner);
        EXPECT_TRUE(need.is_object()) << _Owner;
        if (!need.is_object())
            return nullptr;
        WalkTo(need["position"][0], need["position"][2]);
        Frames(240);
        return State();
    }

    // The need of the object _Owner that takes payment now, else its first; null when it has none.
    static nlohmann::json NeedOf(const nlohmann::json& _State, const std::string& _Owner)
    {
        nlohmann::json first;
        for (const nlohmann::json& object : _State["objects"])
            if (object["kind"] == "NeedCurrency" && object["owner"] == _Owner)
            {
                if (object["enabled"] == true)
                    return object;
                if (first.is_null())
                    first = object;
            }
        return first;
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

    // The running goal step's name, "(none)" between steps.
    static std::string StepOf(const nlohmann::json& _State)
    {
        const nlohmann::json& step = _State["goal"]["step"];
        return step.is_string() ? step.get<std::string>() : "(none)";
    }

private:
    static float Distance(const nlohmann::json& _A, const nlohmann::json& _B)
    {
        return std::hypot(_A[0].get<float>() - _B[0].get<float>(), _A[2].get<float>() - _B[2].get<float>());
    }
    static constexpr float c_StickX = 0.5f, c_StickY = 0.8f; // the joystick's centre, screen fractions
    static std::string Fraction(float _Value) { return std::to_string(std::clamp(_Value, 0.f, 1.f)); }

    ControlledProgram m_Game;
};
