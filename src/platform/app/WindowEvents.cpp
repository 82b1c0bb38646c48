/*
 * Follows a single pointer across mouse and touch input, and maps keys to their names. Down claims
 * the pointer for a source and id, Move and Up report only for that pair, and Up or Cancel frees
 * it for the next claim. The held flag and the position carry over between frames, while pressed
 * and released stay set until the next BeginFrame.
 */
#include "platform/app/WindowEvents.h"

namespace Engine
{

const char* ToString(Key _Key)
{
    switch (_Key)
    {
    case Key::Unknown:
        return "Unknown";
    case Key::Left:
        return "Left";
    case Key::Right:
        return "Right";
    case Key::Up:
        return "Up";
    case Key::Down:
        return "Down";
    case Key::W:
        return "W";
    case Key::A:
        return "A";
    case Key::S:
        return "S";
    case Key::D:
        return "D";
    case Key::Space:
        return "Space";
    case Key::Enter:
        return "Enter";
    case Key::Escape:
        return "Escape";
    case Key::Backspace:
        return "Backspace";
    case Key::Tab:
        return "Tab";
    case Key::F1:
        return "F1";
    case Key::F2:
        return "F2";
    case Key::F3:
        return "F3";
    case Key::F4:
        return "F4";
    case Key::F12:
        return "F12";
    // Count is no key, so it leaves the switch and gets "?", as does a number outside the enum
    // cast to Key.
    case Key::Count:
        break;
    }
    return "?";
}

void PointerTracker::BeginFrame()
{
    // A press and release fed in the same frame leave both flags set with m_Held false, so a quick
    // tap still shows.
    m_State.m_Pressed = false;
    m_State.m_Released = false;
}

bool PointerTracker::IsTracked(Source _Source, int64_t _Id) const
{
    return m_State.m_Held && m_Source == _Source && m_Id == _Id;
}

std::optional<WindowEvent> PointerTracker::Down(Source _Source, int64_t _Id, const glm::vec2& _Position)
{
    if (m_State.m_Held)
        return std::nullopt;
    m_Source = _Source;
    m_Id = _Id;
    m_State.m_Held = true;
    m_State.m_Pressed = true;
    m_State.m_Position = _Position;
    return WindowEvent{WindowEventType::PointerDown, _Position};
}

std::optional<WindowEvent> PointerTracker::Move(Source _Source, int64_t _Id, const glm::vec2& _Position)
{
    if (!m_State.m_Held)
    {
        // A hovering mouse still moves the pointer's position.
        if (_Source == Source::Mouse)
            m_State.m_Position = _Position;
        return std::nullopt;
    }
    if (!IsTracked(_Source, _Id))
        return std::nullopt;
    m_State.m_Position = _Position;
    return WindowEvent{WindowEventType::PointerMove, _Position};
}

std::optional<WindowEvent> PointerTracker::Up(Source _Source, int64_t _Id, const glm::vec2& _Position)
{
    if (!IsTracked(_Source, _Id))
        return std::nullopt;
    m_State.m_Held = false;
    m_State.m_Released = true;
    m_State.m_Position = _Position;
    return WindowEvent{WindowEventType::PointerUp, _Position};
}

std::optional<WindowEvent> PointerTracker::Cancel()
{
    if (!m_State.m_Held)
        return std::nullopt;
    // The stored source and id make the check in Up succeed. The real Up that may follow finds
    // nothing held and is dropped, so one press is not lifted twice.
    return Up(m_Source, m_Id, m_State.m_Position);
}

} // namespace Engine
