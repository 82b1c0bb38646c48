// Level: the root of a planet's world; runs its goal steps and counts its workers. It tells the
// astronaut where it starts and respawns.
#pragma once

#include "camera/CameraLinks.h"
#include "frame/SingletonMB.h"
#include "platform/core/Event.h"
#include "player/PlayerLinks.h"
#include "player/StackLinks.h"

#include <vector>

class CurrencyData;
class Revivable_Worker;

class Level : public SingletonMB<Level>, public IPlayerSpawn, public ILevelCurrencies, public ISpaceShipPlace
{
public:
    // Authored.
    Engine::Ref<Engine::GameObject> m_SpaceShip;
    Engine::Ref<Engine::GameObject> m_PlayerSpot;
    std::vector<const CurrencyData*> m_LevelCurrencies; // what the astronaut carries on this planet

    Engine::Ref<Engine::GameObject> GetSpaceShip() const { return m_SpaceShip; }
    Engine::GameObject* GetPlayerSpot() const override { return m_PlayerSpot.Get(); }
    Engine::GameObject* GetSpaceShipObject() const override { return m_SpaceShip.Get(); }
    const std::vector<const CurrencyData*>& GetLevelCurrencies() const override { return m_LevelCurrencies; }
    // Stranded workers of this level, and how many of them were rescued since it was loaded (a
    // restored game counts its rescued workers again as the circles revive them).
    int GetWorkerCount() const { return int(m_LevelWorkers.size()); }
    int GetWorkerSavedCount() const { return m_WorkerSavedCount; }
    bool IsWorkerGoalValidated() const { return m_WorkerSavedCount == GetWorkerCount(); }
    const std::vector<Engine::Ref<Revivable_Worker>>& GetLevelWorkers() const { return m_LevelWorkers; }

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;

private:
    void CountWorkers();

    std::vector<Engine::Ref<Revivable_Worker>> m_LevelWorkers;
    int m_WorkerSavedCount = 0;
    Engine::Subscriptions m_WorkerSubscriptions;
};
