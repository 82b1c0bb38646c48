/*
 * Holds the pointer, key and screen state that the game polls and the event functions write. Held
 * flags last from press to release, while down and up are edges that BeginFrame clears. BeginFrame
 * must therefore run before a frame's new events are fed in, or it would wipe them unread.
 */
#include "platform/input/Input.h"

#include <map>

namespace Engine::Input
{
namespace
{
struct KeyState
{
    bool held = false;
    bool down = false;
};

struct State
{
    bool held = false;
    bool down = false;
    bool up = false;
    glm::vec2 position{0.f};
    glm::vec2 screen{1080.f, 1920.f};
    bool multiTouch = false;
    // The transparent comparison lets find take a string_view without building a string.
    std::map<std::string, KeyState, std::less<>> keys;
};

State& S()
{
    static State state;
    return state;
}
} // namespace

bool GetPointerDown()
{
    return S().down;
}
bool GetPointer()
{
    return S().held;
}
bool GetPointerUp()
{
    return S().up;
}
glm::vec2 GetPointerPosition()
{
    return S().position;
}
glm::vec2 GetScreenSize()
{
    return S().screen;
}

bool GetKey(std::string_view _Name)
{
    auto it = S().keys.find(_Name);
    return it != S().keys.end() && it->second.held;
}

bool GetKeyDown(std::string_view _Name)
{
    auto it = S().keys.find(_Name);
    return it != S().keys.end() && it->second.down;
}

void SetMultiTouchEnabled(bool _Enabled)
{
    S().multiTouch = _Enabled;
}
bool IsMultiTouchEnabled()
{
    return S().multiTouch;
}

void BeginFrame()
{
    State& s = S();
    s.down = false;
    s.up = false;
    for (auto& [name, key] : s.keys)
        key.down = false;
}

void SetScreenSize(glm::vec2 _Size)
{
    S().screen = _Size;
}

void PointerPressed(glm::vec2 _Position)
{
    State& s = S();
    s.position = _Position;
    // A second press while held raises no new edge. Press and release within one frame leave down
    // and up both true and held false.
    if (!s.held)
        s.down = true;
    s.held = true;
}

void PointerMoved(glm::vec2 _Position)
{
    S().position = _Position;
}

void PointerReleased(glm::vec2 _Position)
{
    State& s = S();
    s.position = _Position;
    if (s.held)
        s.up = true;
    s.held = false;
}

void KeyChanged(std::string_view _Name, bool _Down)
{
    KeyState& key = S().keys[std::string(_Name)];
    // Repeated key-down events while held do not count as new presses.
    if (_Down && !key.held)
        key.down = true;
    key.held = _Down;
}

// The pointer gets its up edge at the last known position; keys have no up edge to raise.
void ReleaseAll()
{
    State& s = S();
    if (s.held)
        s.up = true;
    s.held = false;
    for (auto& [name, key] : s.keys)
        key.held = false;
}

} // namespace Engine::Input
