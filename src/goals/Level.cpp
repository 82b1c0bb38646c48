#include "goals/Level.h"

#include "economy/CurrencyData.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"

REGISTER_COMPONENT(Level);

void Level::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_SpaceShip", m_SpaceShip);
    _R.Field("m_PlayerSpot", m_PlayerSpot);
    _R.Field("m_LevelCurrencies", m_LevelCurrencies);
}
