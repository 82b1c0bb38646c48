/*
 * Turns each intention into at most one touch event, with m_Down remembering between calls whether
 * the finger is on the screen. Waiting and presses are settled first. A walk asks for a fresh path
 * on every call and steers at its next corner, so no route is kept that could go out of date.
 */
#include "autoplay/Actor.h"

#include "platform/nav/NavigationSystem.h"

#include <algorithm>
#include <cmath>

namespace Autoplay
{
namespace
{
Engine::ScriptEvent Event(Engine::ScriptEvent::Action _Action, glm::vec2 _Point = glm::vec2(0.f),
                          const std::string& _Name = {})
{
    Engine::ScriptEvent e;
    e.action = _Action;
    // A walk towards -z puts the finger at 0.8 + 0.11 * width / height, which passes the bottom
    // edge once the screen is wider than about 1.8 times its height.
    e.point = glm::clamp(_Point, glm::vec2(0.f), glm::vec2(1.f));
    e.name = _Name;
    return e;
}

float Flat(const glm::vec3& _A, const glm::vec3& _B)
{
    return std::hypot(_A.x - _B.x, _A.z - _B.z);
}
} // namespace

std::vector<Engine::ScriptEvent> Actor::Release()
{
    if (!m_Down)
        return {};
    m_Down = false;
    return {Event(Engine::ScriptEvent::Action::Up)};
}

glm::vec3 Actor::NextCorner(const glm::vec3& _From, const glm::vec3& _To)
{
    m_PathTrouble.clear();
    const Engine::NavResult<Engine::NavPath> path = Engine::Navigation::FindPath(_From, _To);
    // Without a path the walk heads straight for the target; the trouble is only noted, for the
    // stuck line.
    if (!path || path->status == Engine::NavPathStatus::Invalid)
    {
        m_PathTrouble = "no path on the ground there";
        return _To;
    }
    if (path->status == Engine::NavPathStatus::Partial)
        m_PathTrouble = "the path ends short of it";
    // A corner within 0.2 is where the player already stands and would give hardly any direction.
    for (const glm::vec3& corner : path->corners)
        if (Flat(corner, _From) > 0.2f)
            return corner;
    return _To;
}

std::vector<Engine::ScriptEvent> Actor::Act(const Intention& _Intention, const glm::vec3& _Position,
                                            glm::vec2 _Screen, uint64_t _Frame)
{
    using Action = Engine::ScriptEvent::Action;
    m_ClickDeferred = false;
    switch (_Intention.m_Act)
    {
    case Intention::Act::Wait:
        return Release();
    case Intention::Act::Click:
    {
        if (m_Down)
        {
            m_ClickDeferred = true;
            return Release();
        }
        // Pressed at frame 100, the same button is ignored until frame 160; another button goes
        // through at once.
        if (_Intention.m_Button == m_LastButton && _Frame < m_LastClick + c_ClickAgainAfter)
            return {};
        m_LastButton = _Intention.m_Button;
        m_LastClick = _Frame;
        return {Event(Action::Click, glm::vec2(0.f), _Intention.m_Button)};
    }
    case Intention::Act::Go:
        break;
    }
    if (Flat(_Position, _Intention.m_Target) < _Intention.m_Reach)
    {
        m_PathTrouble.clear();
        return Release();
    }
    const glm::vec3 corner = NextCorner(_Position, _Intention.m_Target);
    glm::vec2 way(corner.x - _Position.x, corner.z - _Position.z);
    if (glm::length(way) < 1e-4f)
        way = glm::vec2(_Intention.m_Target.x - _Position.x, _Intention.m_Target.z - _Position.z);
    // Normalizing a zero vector would give NaN.
    if (glm::length(way) < 1e-4f)
        return Release();
    way = glm::normalize(way);
    // Screen up walks +z; the push is as long across as up, in pixels.
    const float push = c_Push * _Screen.x;
    // On 720 by 1280 the push is 79.2 pixels: walking +x puts the finger at (0.61, 0.8), walking
    // +z at about (0.5, 0.74).
    const glm::vec2 finger = c_Stick + glm::vec2(way.x * push / _Screen.x, -way.y * push / _Screen.y);
    // A press this near the joystick's rest steers at once.
    const bool pressed = m_Down;
    m_Down = true;
    return {Event(pressed ? Action::Move : Action::Down, finger)};
}

} // namespace Autoplay
