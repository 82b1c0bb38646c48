// What the astronaut asks of the level above it: where it starts and respawns. The level (Level)
// implements it with its authored player spot; the player finds it in the scene and never includes it.
// Without one, the astronaut respawns where it started.
#pragma once

namespace Engine
{
class GameObject;
}

class IPlayerSpawn
{
public:
    virtual ~IPlayerSpawn() = default;
    // Null when the level has no spot.
    virtual Engine::GameObject* GetPlayerSpot() const = 0;
};
