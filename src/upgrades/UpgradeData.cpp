#include "upgrades/UpgradeData.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"

REGISTER_ASSET(UpgradeData);

void UpgradeData::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_SaveKey", m_SaveKey);
}
