// Intention: what the self-playing player means to do next, as the planner chooses it and the actor
// carries it out with touches: press a button, walk somewhere and stand there, or wait.
#pragma once

#include <glm/glm.hpp>

#include <string>

namespace Autoplay
{

struct Intention
{
    enum class Act
    {
        Wait,  // hands off: something runs by itself (a transition, a pan, a death)
        Click, // press the on-screen button m_Button
        Go,    // walk to m_Target and stand there (paying, picking up, grinding, breathing)
    };

    Act m_Act = Act::Wait;
    // What it is for, as the dump shows it: "play", "breathe", "harvest", "pay", "desk", ...
    std::string m_State = "wait";
    std::string m_Button;
    glm::vec3 m_Target{0.f};
    float m_Reach = 0.3f; // standing this close to m_Target counts as there
    // The world object it is about ("RockNear"), for the stuck line; may be empty.
    std::string m_About;
};

} // namespace Autoplay
