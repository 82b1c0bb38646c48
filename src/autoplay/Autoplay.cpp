/*
 * Runs the self-playing player as a loop of look, plan, act and check. Install only leaves a
 * factory in the app configuration; the player it makes registers itself in s_Current, where the
 * state dump finds it. On every fourth NextInput call, Look takes one state dump, lets the planner
 * choose from it, has the actor turn the choice into touches and asks the watch whether anything
 * moved on. Being stopped or stuck is final: nothing here clears either, and no more input
 * follows.
 */
#include "autoplay/Autoplay.h"

#include "autoplay/Json.h"

#include "platform/app/AppConfig.h"
#include "platform/app/StateDump.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/nav/NavigationSystem.h"

#include <cmath>
#include <cstdio>

namespace Autoplay
{
namespace
{
using nlohmann::json;

constexpr const char* c_Option = "--autoplay";
const AutoPlayer* s_Current = nullptr;

std::string Fixed(float _Value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", double(_Value));
    return text;
}

std::string Where(const glm::vec3& _At)
{
    return "(" + Fixed(_At.x) + ", " + Fixed(_At.z) + ")";
}

glm::vec3 PlayerPosition(const json& _State)
{
    const json at = Field(_State, "player").value("position", json());
    return at.is_array() && at.size() == 3
               ? glm::vec3(at[0].get<float>(), at[1].get<float>(), at[2].get<float>())
               : glm::vec3(0.f);
}

// Everything a player would count as getting on, in one text: equal texts, no progress.
std::string Progress(const json& _State, const Intention& _Intention)
{
    // A missing section dumps as "null", so the text keeps its shape. The player's position is
    // left out on purpose: walking about is not progress in itself, and the watch gets the target
    // and distance separately.
    const json goal = _State.value("goal", json());
    std::string text = Text(_State, "phase") + "|" + goal.dump() + "|" +
                       _State.value("stack", json()).dump() + "|" + _State.value("desk", json()).dump() +
                       "|" + _State.value("views", json()).dump();
    // Paying lowers the first sum and grinding changes the second: a node at step 2 with 5 hits
    // adds 205.
    int lacking = 0, ground = 0;
    for (const json& object : Field(_State, "objects"))
    {
        if (Text(object, "kind") == "NeedCurrency")
            for (const auto& [currency, amount] : Field(object, "missing").items())
                lacking += amount.is_number() ? amount.get<int>() : 0;
        if (Text(object, "kind") == "GrindCurrency")
            ground += object.value("hits", 0) + 100 * object.value("step", 0);
    }
    text += "|" + std::to_string(lacking) + "|" + std::to_string(ground);
    // Breathing, the suit filling up is the progress.
    if (_Intention.m_State == "breathe")
    {
        const json& player = Field(_State, "player");
        // Counted in whole tenths, so 37 of 100 gives 3 and the text changes only at the next
        // tenth. The lower bound keeps a zero lifeBase from dividing by zero.
        text += "|" + std::to_string(int(10.f * player.value("life", 0.f) /
                                         std::max(1e-3f, player.value("lifeBase", 1.f))));
    }
    return text;
}

bool OnTheGround(const glm::vec3& _From, const glm::vec3& _To)
{
    // With no mesh there is nothing to judge by, and a no would rule out every target for the
    // planner.
    if (!Engine::Navigation::IsBuilt())
        return true;
    // The target may lie off the mesh, so the path is sought to the nearest point within 2 units
    // of it.
    const Engine::NavResult<glm::vec3> end = Engine::Navigation::FindNearestPoint(_To, 2.f);
    if (!end)
        return false;
    const Engine::NavResult<Engine::NavPath> path = Engine::Navigation::FindPath(_From, *end);
    // Stricter than the actor, which also walks a partial path: here one that ends short counts as
    // unreachable.
    return path && path->status == Engine::NavPathStatus::Complete;
}
} // namespace

Engine::ExtraOption Option()
{
    return {c_Option, 1, true};
}

bool Install(const Engine::CommandLine& _Options, std::string& _Error)
{
    if (!_Options.extra.contains(c_Option))
        return true;
    // Checked before the factory is set, so a refused command line leaves the configuration
    // without a player.
    if (!_Options.inputScript.empty())
    {
        _Error = "--autoplay and --input-script cannot be used together (one source of input)";
        return false;
    }
    Engine::GetAppConfig().makeInputDriver = [] { return std::make_unique<AutoPlayer>(); };
    return true;
}

AutoPlayer::AutoPlayer()
{
    s_Current = this;
}

AutoPlayer::~AutoPlayer()
{
    // A newer player may have registered since; destroying the older one must not unregister it.
    if (s_Current == this)
        s_Current = nullptr;
}

const AutoPlayer* AutoPlayer::Current()
{
    return s_Current;
}

void AutoPlayer::Stop()
{
    if (m_Stopped)
        return;
    m_Stopped = true;
    // A fresh intention also drops the old target, so the dump shows "stopped" with a null target.
    m_Intention = Intention{};
    m_Intention.m_State = "stopped";
    Engine::Log::Info("Autoplay stops: a --control input command took over");
}

std::vector<Engine::ScriptEvent> AutoPlayer::NextInput()
{
    // The counter moves only while the player is active, and looks fall on calls 0, 4, 8 and so
    // on.
    if (m_Stopped || !m_Stuck.empty() || m_Frame++ % c_LookEvery != 0)
        return {};
    return Look();
}

void AutoPlayer::NoteGoal(const json& _State)
{
    const double now = _State.value("time", 0.0);
    const json goal = _State.value("goal", json());
    const std::string step = Text(goal, "step");
    // Between goals the step reads as empty text. That change logs the finished goal, and the next
    // step then starts its own clock, so the gap counts for neither. The first step has nothing
    // before it to log.
    if (step != m_GoalStep)
    {
        if (!m_GoalStep.empty())
            Engine::Log::Info("Autoplay: goal " + m_GoalStep + " reached after " +
                              Fixed(float(now - m_GoalSince)) + " s (game time " + Fixed(float(now)) +
                              " s, deaths " + std::to_string(m_Deaths) + ")");
        m_GoalStep = step;
        m_GoalSince = now;
    }
    const bool dead = Text(Field(_State, "player"), "state") == "DIE";
    // Counts only the change from alive to dead: a death seen over ten looks adds one. m_Dead must
    // be updated after this.
    m_Deaths += dead && !m_Dead;
    m_Dead = dead;
}

std::vector<Engine::ScriptEvent> AutoPlayer::Look()
{
    const json state = Engine::DumpState();
    const double now = state.value("time", 0.0);
    NoteGoal(state);
    // A press put off while the thumb left the joystick is made now: the planner counted it done.
    if (!m_Actor.IsClickDeferred())
        m_Intention = Plan(state, m_Memory, OnTheGround);
    const glm::vec3 at = PlayerPosition(state);
    std::vector<Engine::ScriptEvent> events =
        m_Actor.Act(m_Intention, at, Engine::Input::GetScreenSize(), state.value("frame", uint64_t(0)));
    const bool going = m_Intention.m_Act == Intention::Act::Go;
    const float distance =
        going ? std::hypot(m_Intention.m_Target.x - at.x, m_Intention.m_Target.z - at.z) : 0.f;
    // A finished game has no progress left to show and must not end as stuck. Otherwise a player
    // that is not walking is watched at its own position with distance 0.
    if (m_Intention.m_State == "done")
        m_Watch.Rest(now);
    else if (m_Watch.Look(now, Progress(state, m_Intention), going ? m_Intention.m_Target : at, distance))
    {
        std::string why = m_Intention.m_State;
        if (!m_Intention.m_About.empty())
            why += " " + m_Intention.m_About;
        if (going)
            why += " at " + Where(m_Intention.m_Target) + ", still " + Fixed(distance) + " away";
        if (!m_Actor.GetPathTrouble().empty())
            why += ": " + m_Actor.GetPathTrouble();
        // Setting this text is what ends the run's input: NextInput returns nothing from now on
        // and GetExitStatus gives 1.
        m_Stuck = "Autoplay stuck at " + Where(at) + " after " + Fixed(float(StuckWatch::c_StuckAfter)) +
                  " s without progress: " + why;
        Engine::Log::Error(m_Stuck);
        return m_Actor.Release();
    }
    return events;
}

json AutoPlayer::Describe() const
{
    const bool going = m_Intention.m_Act == Intention::Act::Go;
    // When stuck, only the state is replaced; the target stays, showing where the player was
    // heading.
    return {{"state", m_Stuck.empty() ? m_Intention.m_State : "stuck"},
            {"target",
             going ? json{m_Intention.m_Target.x, m_Intention.m_Target.y, m_Intention.m_Target.z} : json()},
            {"stuck", m_Stuck.empty() ? json() : json(m_Stuck)}};
}

REGISTER_STATE_SECTION(autoplay,
                       [](json& _Dump)
                       {
                           const AutoPlayer* player = AutoPlayer::Current();
                           _Dump["autoplay"] = player ? player->Describe() : json();
                       });

} // namespace Autoplay
