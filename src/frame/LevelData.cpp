/*
 * Binds a level's three authored fields to their names in the asset and, after loading, throws a
 * ContentError if the level template is missing; the other two fields may stay empty.
 */
#include "frame/LevelData.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"

REGISTER_ASSET(LevelData);

void LevelData::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_LevelPrefab", m_LevelPrefab);
    _R.Field("m_MetaPlanetPrefab", m_MetaPlanetPrefab);
    _R.Field("m_PlanetIcon", m_PlanetIcon);
}

void LevelData::OnLoaded()
{
    if (!m_LevelPrefab)
        throw Engine::ContentError("assets/" + GetPath() + ".json: LevelData " + GetPath() +
                                   ": m_LevelPrefab: a level needs its template");
}
