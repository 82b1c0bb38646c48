// Scripted input for tests, tools and demos: one event per line, "T ACTION [ARGS]", T in seconds of
// real time since the start (it runs on while an advert card pauses the game). Actions: "down X Y",
// "move X Y", "up", "tap X Y" (down, then up a frame later), "click NAME" (presses and releases the
// on-screen button whose object is named NAME, through the same pointer path), "key NAME" (pressed for
// one frame; NAME is a window key: F1, Space, ...). X and Y are fractions of the screen, (0, 0) at the
// top left. Lines starting with '#' and empty lines are skipped.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{

struct ScriptEvent
{
    enum class Action
    {
        Down,
        Move,
        Up,
        Tap,
        Click,
        Key
    };
    double time = 0.0;
    Action action = Action::Down;
    glm::vec2 point{0.f}; // screen fractions, top-left origin
    std::string name;     // Click, Key
    int line = 0;
};

// Parses a script; on a bad line returns nullopt with _Error naming the line.
std::optional<std::vector<ScriptEvent>> ParseInputScript(const std::string& _Text, std::string& _Error);
// Parses one action without its time ("down 0.5 0.8", "click PlayButton"); on a bad one returns
// nullopt with _Error saying what is wrong.
std::optional<ScriptEvent> ParseScriptAction(const std::string& _Text, std::string& _Error);

class InputScript
{
public:
    // Finds the screen position (pixels, bottom-left origin) of the button object named _Name.
    using Locator = std::function<std::optional<glm::vec2>(const std::string& _Name)>;

    InputScript(std::vector<ScriptEvent> _Events, Locator _Locator);

    // Appends an event after those already there (time 0: due at the next Apply).
    void Add(ScriptEvent _Event);
    // Feeds Engine::Input with what is due at game time _Now (call after Input::BeginFrame).
    void Apply(double _Now, glm::vec2 _ScreenSize);
    bool IsFinished() const { return m_Next >= m_Events.size() && m_Release.empty(); }

private:
    std::vector<ScriptEvent> m_Events;
    Locator m_Locator;
    size_t m_Next = 0;
    std::vector<std::string> m_Release; // "pointer" or a key name, released in the next frame
    glm::vec2 m_LastPointer{0.f};
};

} // namespace Engine
