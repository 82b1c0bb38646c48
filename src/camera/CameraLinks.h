// What the camera asks of the systems above it: the astronaut (Player) and the level (Level)
// implement these. The camera finds them in the scene and never includes them.
#pragma once

#include "platform/core/Event.h"

namespace Engine
{
class GameObject;
}

// The astronaut: the camera rides above it, and holds it still while a pan looks elsewhere. World
// panels with buttons listen to the blocking too: their buttons take no touch meanwhile.
class ICameraSubject
{
public:
    // Raised by SetBlocked with the new value.
    Engine::Event<bool> onPlayerBlocked;

    virtual ~ICameraSubject() = default;
    virtual Engine::GameObject* GetFollowedObject() const = 0;
    virtual void SetBlocked(bool _Blocked) = 0;
};

// The level's spaceship: the menu view looks at it (the astronaut also walks into it at the end).
class ISpaceShipPlace
{
public:
    virtual ~ISpaceShipPlace() = default;
    // Null when the level has no spaceship.
    virtual Engine::GameObject* GetSpaceShipObject() const = 0;
};
