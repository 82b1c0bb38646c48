// Autoplay: the game playing itself (--autoplay). A player inside the program that looks at the
// state dump a few times a second — what a person sees on the screen — lets the planner choose what
// to do and the actor do it with the joystick and the buttons, through the same input path as a
// finger. It never touches the game's state. With --control, the first input command the tool sends
// takes over for good. Stuck (no progress for a minute of game time) it logs one line saying where
// and why, and the run ends with exit status 1.
//
// Its state dump section: "autoplay" {"state" (the intention: "play", "harvest", "pay", "breathe",
// ..., "stopped", "stuck"), "target" ([x, y, z] or null), "stuck" (the stuck line, or null)}; null
// without --autoplay.
#pragma once

#include "autoplay/Actor.h"
#include "autoplay/Planner.h"
#include "autoplay/StuckWatch.h"
#include "platform/app/CommandLine.h"
#include "platform/app/InputDriver.h"

#include <memory>
#include <optional>

namespace Autoplay
{

// The option, and the player for the app when it is given. False (with _Error) when the command line
// asks for another source of input beside it.
Engine::ExtraOption Option();
bool Install(const Engine::CommandLine& _Options, std::string& _Error);

class AutoPlayer : public Engine::InputDriver
{
public:
    AutoPlayer();
    ~AutoPlayer() override;
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    std::vector<Engine::ScriptEvent> NextInput() override;
    void Stop() override;
    int GetExitStatus() const override { return m_Stuck.empty() ? 0 : 1; }

    // The running one, for the state dump; null when none.
    static const AutoPlayer* Current();
    nlohmann::json Describe() const;

    // Frames between two looks (a person's reaction time).
    static constexpr uint64_t c_LookEvery = 4;

private:
    std::vector<Engine::ScriptEvent> Look();
    void NoteGoal(const nlohmann::json& _State);

    uint64_t m_Frame = 0;
    bool m_Stopped = false;
    Memory m_Memory;
    Actor m_Actor;
    StuckWatch m_Watch;
    Intention m_Intention;
    std::string m_Stuck;
    // The goal step being followed and when it began, for the log of how long each one took.
    std::string m_GoalStep;
    double m_GoalSince = 0.0;
    int m_Deaths = 0;
    bool m_Dead = false;
};

} // namespace Autoplay
