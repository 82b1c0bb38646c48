#include "bonus/AdManager.h"

#include "platform/content/Registry.h"

REGISTER_COMPONENT(AdManager);

void AdManager::Awake()
{
    GetGameObject()->GetRoot()->SetSurvivesReload(true);
}
