/*
 * Turns script text into events and plays them into Input over the frames of a run.
 * ParseInputScript takes the time off each line, leaves the rest to ParseScriptAction and sorts
 * the result by time, the order the InputScript class counts on. Apply then runs once a frame: it
 * first lets go of what the previous call pressed, then works through the due events from the
 * m_Next cursor. Add puts further events behind the same cursor while the run goes on.
 */
#include "platform/app/InputScript.h"

#include "platform/app/WindowEvents.h"
#include "platform/content/ContentError.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Engine
{
namespace
{
bool IsKeyName(const std::string& _Name)
{
    for (int key = int(Key::Unknown) + 1; key < int(Key::Count); ++key)
        if (_Name == ToString(Key(key)))
            return true;
    return false;
}
} // namespace

std::optional<ScriptEvent> ParseScriptAction(const std::string& _Text, std::string& _Error)
{
    std::istringstream in(_Text);
    ScriptEvent e;
    std::string action;
    auto fail = [&](const std::string& _What)
    {
        _Error = _What;
        return std::nullopt;
    };
    if (!(in >> action))
        return fail("expected an action");
    auto point = [&]()
    {
        return bool(in >> e.point.x >> e.point.y) && std::isfinite(e.point.x) && std::isfinite(e.point.y) &&
               e.point.x >= 0.f && e.point.x <= 1.f && e.point.y >= 0.f && e.point.y <= 1.f;
    };
    if (action == "down" || action == "move" || action == "tap")
    {
        e.action = action == "down"   ? ScriptEvent::Action::Down
                   : action == "move" ? ScriptEvent::Action::Move
                                      : ScriptEvent::Action::Tap;
        if (!point())
            return fail("expected X Y as fractions of the screen between 0 and 1");
    }
    else if (action == "up")
        e.action = ScriptEvent::Action::Up;
    else if (action == "click" || action == "key")
    {
        e.action = action == "click" ? ScriptEvent::Action::Click : ScriptEvent::Action::Key;
        if (!(in >> e.name))
            return fail("expected a name");
        // A key name can be checked now; a button name is looked up only when the click is due, so
        // a wrong one is a warning in Apply, not a parse error.
        if (e.action == ScriptEvent::Action::Key && !IsKeyName(e.name))
            return fail("unknown key \"" + CutText(e.name) + "\"");
    }
    else
        return fail("unknown action \"" + CutText(action) + "\"");
    std::string extra;
    if (in >> extra)
        return fail("unexpected \"" + CutText(extra) + "\"");
    return e;
}

std::optional<std::vector<ScriptEvent>> ParseInputScript(const std::string& _Text, std::string& _Error)
{
    std::vector<ScriptEvent> events;
    std::istringstream lines(_Text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line))
    {
        ++number;
        // Carriage returns count as blank, so an empty line with a Windows line ending is skipped
        // too.
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream in(line);
        double time = 0.0;
        std::string what;
        std::optional<ScriptEvent> e;
        if (!(in >> time) || !std::isfinite(time) || time < 0.0)
            what = "expected a time in seconds first";
        else
        {
            std::string rest;
            std::getline(in, rest);
            e = ParseScriptAction(rest, what);
        }
        if (!e)
        {
            _Error = "line " + std::to_string(number) + ": " + what + ": \"" + CutText(line) + "\"";
            return std::nullopt;
        }
        e->time = time;
        e->line = number;
        events.push_back(std::move(*e));
    }
    // Stable, so events with equal times keep the order they were written in: a down stays before
    // the move below it.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& _A, const ScriptEvent& _B) { return _A.time < _B.time; });
    return events;
}

InputScript::InputScript(std::vector<ScriptEvent> _Events, Locator _Locator)
    : m_Events(std::move(_Events)), m_Locator(std::move(_Locator))
{
}

// The event is not sorted in. Apply stops at the first event that is not due, so a new one waits
// behind later times already queued.
void InputScript::Add(ScriptEvent _Event)
{
    // What was applied is gone for good: a long session does not keep every command.
    m_Events.erase(m_Events.begin(), m_Events.begin() + std::ptrdiff_t(m_Next));
    // The cursor counted the erased events, so it starts again at the front.
    m_Next = 0;
    m_Events.push_back(std::move(_Event));
}

void InputScript::Apply(double _Now, glm::vec2 _ScreenSize)
{
    // Runs before new events, while m_LastPointer is still where the press happened.
    for (const std::string& release : m_Release)
    {
        if (release == "pointer")
            Input::PointerReleased(m_LastPointer);
        else
            Input::KeyChanged(release, false);
    }
    m_Release.clear();

    // Script fractions start at the top left, Input at the bottom left: (0.25, 0.1) on 800x600
    // becomes (200, 540).
    auto toPixels = [&](glm::vec2 _Fraction)
    { return glm::vec2(_Fraction.x * _ScreenSize.x, (1.f - _Fraction.y) * _ScreenSize.y); };
    // One event per frame at most for presses, so a press and its release never share a frame.
    while (m_Next < m_Events.size() && m_Events[m_Next].time <= _Now + 1e-9)
    {
        // The cursor moves first, so the returns below do not replay the event. Down, move and up
        // carry on with the next due event in the same call; tap, click and key end it and leave
        // their release to the next.
        const ScriptEvent& e = m_Events[m_Next++];
        switch (e.action)
        {
        case ScriptEvent::Action::Down:
            m_LastPointer = toPixels(e.point);
            Input::PointerPressed(m_LastPointer);
            break;
        case ScriptEvent::Action::Move:
            m_LastPointer = toPixels(e.point);
            Input::PointerMoved(m_LastPointer);
            break;
        case ScriptEvent::Action::Up:
            Input::PointerReleased(m_LastPointer);
            break;
        case ScriptEvent::Action::Tap:
            m_LastPointer = toPixels(e.point);
            Input::PointerPressed(m_LastPointer);
            m_Release.push_back("pointer");
            return;
        case ScriptEvent::Action::Click:
        {
            std::optional<glm::vec2> at = m_Locator ? m_Locator(e.name) : std::nullopt;
            if (!at)
            {
                Log::Warning("Input line " + std::to_string(e.line) + ": no visible button named " +
                             CutText(e.name));
                // Leaves only the switch: a click that found nothing does not use up the frame,
                // and the next due event runs now.
                break;
            }
            m_LastPointer = *at;
            Input::PointerPressed(m_LastPointer);
            m_Release.push_back("pointer");
            return;
        }
        case ScriptEvent::Action::Key:
            Input::KeyChanged(e.name, true);
            m_Release.push_back(e.name);
            return;
        }
    }
}

} // namespace Engine
