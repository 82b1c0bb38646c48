// What the desktop window reports, as plain values: the one pointer (mouse or finger), named keys,
// focus, minimising, resizing and the quit request. Positions are drawable pixels from the
// bottom-left corner (y up), the same screen space the camera converts to and from.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>

namespace Engine
{

enum class Key
{
    Unknown,
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D,
    Space,
    Enter,
    Escape,
    Backspace,
    Tab,
    F1,
    F2,
    F3,
    F4,
    F12,
    Count
};

const char* ToString(Key _Key);

enum class WindowEventType
{
    PointerDown,
    PointerMove, // while held
    PointerUp,
    KeyDown,
    KeyUp,
    FocusGained,
    FocusLost,
    Minimised, // the game pauses
    Restored,
    Resized, // m_Size is the new drawable size
    Quit
};

struct WindowEvent
{
    WindowEventType m_Type = WindowEventType::Quit;
    glm::vec2 m_Position{0.f}; // pointer events
    Key m_Key = Key::Unknown;  // key events
    glm::ivec2 m_Size{0};      // Resized
};

// The pointer as the game reads it each frame.
struct PointerState
{
    bool m_Pressed = false;  // went down this frame
    bool m_Held = false;     // down now
    bool m_Released = false; // went up this frame
    glm::vec2 m_Position{0.f};
};

// Follows one pointer at a time: the mouse's left button, or the first finger down. Other
// fingers, and the mouse while a finger is down (or the reverse), are ignored until it lifts.
class PointerTracker
{
public:
    enum class Source
    {
        Mouse,
        Touch
    };

    // Clears the pressed and released flags; call before feeding a frame's input.
    void BeginFrame();
    // Each returns the event to report, if the input belongs to the tracked pointer.
    std::optional<WindowEvent> Down(Source _Source, int64_t _Id, const glm::vec2& _Position);
    std::optional<WindowEvent> Move(Source _Source, int64_t _Id, const glm::vec2& _Position);
    std::optional<WindowEvent> Up(Source _Source, int64_t _Id, const glm::vec2& _Position);
    // Lifts a held pointer (focus lost, minimised), so nothing stays pressed.
    std::optional<WindowEvent> Cancel();

    const PointerState& GetState() const { return m_State; }

private:
    bool IsTracked(Source _Source, int64_t _Id) const;

    PointerState m_State;
    Source m_Source = Source::Mouse;
    int64_t m_Id = 0;
};

} // namespace Engine
