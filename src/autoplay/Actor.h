// Actor: turns the planner's intention into a finger's input, as a person's thumb would give it: a
// press on the joystick and a drag towards the next corner of the path the navigation mesh gives to
// the target, letting go to stand still there, and a press on a button (the same button not again
// before it had time to answer).
#pragma once

#include "autoplay/Intention.h"
#include "platform/app/InputScript.h"

#include <string>
#include <vector>

namespace Autoplay
{

class Actor
{
public:
    // The input for _Intention with the astronaut at _Position on a screen of _Screen pixels, at
    // frame _Frame.
    std::vector<Engine::ScriptEvent> Act(const Intention& _Intention, const glm::vec3& _Position,
                                         glm::vec2 _Screen, uint64_t _Frame);
    // Lets go of the joystick if held.
    std::vector<Engine::ScriptEvent> Release();

    // The last press waits for the thumb to leave the joystick first: it comes at the next Act.
    bool IsClickDeferred() const { return m_ClickDeferred; }
    // Why the last walk may not get there ("" while its path reaches the target).
    const std::string& GetPathTrouble() const { return m_PathTrouble; }

    // Where the joystick rests on the screen (fractions from the top left) and how far the thumb
    // pushes, as a share of the screen's width (inside the joystick's reach: full speed, its base
    // stays put).
    static constexpr glm::vec2 c_Stick{0.5f, 0.8f};
    static constexpr float c_Push = 0.11f;
    // Frames a pressed button is given to answer before it is pressed again.
    static constexpr uint64_t c_ClickAgainAfter = 60;

private:
    glm::vec3 NextCorner(const glm::vec3& _From, const glm::vec3& _To);

    bool m_Down = false;
    bool m_ClickDeferred = false;
    std::string m_LastButton;
    uint64_t m_LastClick = 0;
    std::string m_PathTrouble;
};

} // namespace Autoplay
