// Level: the root of a planet's world; runs its goal steps and counts its workers. It tells the
// astronaut where it starts and respawns.
#pragma once

#include "camera/CameraLinks.h"
#include "frame/SingletonMB.h"
#include "player/PlayerLinks.h"
#include "player/StackLinks.h"

#include <vector>

class CurrencyData;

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
    // Stranded workers of this level.
    int GetWorkerCount() const { return m_WorkerCount; }

    void Reflect(Engine::Reflector& _R) override;

private:
    int m_WorkerCount = 0;
};
