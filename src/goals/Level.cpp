#include "goals/Level.h"

#include "economy/CurrencyData.h"
#include "workers/Revivable_Worker.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"

REGISTER_COMPONENT(Level);

void Level::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_SpaceShip", m_SpaceShip);
    _R.Field("m_PlayerSpot", m_PlayerSpot);
    _R.Field("m_LevelCurrencies", m_LevelCurrencies);
}

void Level::Awake()
{
    CountWorkers();
}

// Every revival of a worker is one rescue: workers are never temporary-revivable.
void Level::CountWorkers()
{
    for (Revivable_Worker* worker : GetGameObject()->GetComponentsInChildren<Revivable_Worker>(true))
    {
        m_LevelWorkers.emplace_back(worker);
        m_WorkerSubscriptions += worker->onRevived.Subscribe([this](bool, bool) { ++m_WorkerSavedCount; });
    }
}
