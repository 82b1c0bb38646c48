// What the astronaut asks of the systems above it: the level (Level) tells where it starts and
// respawns, the in-game HUD (ProgressionView) takes its buttons' state, and the bonus feedback view
// (BonusFeedbacksView) flies given amounts in. The player finds them in the scene and never includes
// them; without one, it respawns where it started, and given amounts are credited at once.
#pragma once

#include <glm/glm.hpp>

namespace Engine
{
class GameObject;
}
class CurrencyData;

class IPlayerSpawn
{
public:
    virtual ~IPlayerSpawn() = default;
    // Null when the level has no spot.
    virtual Engine::GameObject* GetPlayerSpot() const = 0;
};

// The HUD's buttons take touches only while the astronaut is free.
class IPlayerHud
{
public:
    virtual ~IPlayerHud() = default;
    virtual void EnableButtons(bool _Enable) = 0;
};

// Amounts given with a flight to the HUD; each is credited to the stack as it lands.
class ICurrencyFeedback
{
public:
    virtual ~ICurrencyFeedback() = default;
    // From _FromPos (a world position when _WorldPos, else a screen one).
    virtual void PlayCurrencyBonus(const CurrencyData* _CurrencyData, int _Amount, bool _WorldPos,
                                   glm::vec3 _FromPos) = 0;
};
