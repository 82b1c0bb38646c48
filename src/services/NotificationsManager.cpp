#include "services/NotificationsManager.h"

#include "platform/content/Registry.h"

REGISTER_COMPONENT(NotificationsManager);

void NotificationsManager::Awake()
{
    GetGameObject()->GetRoot()->SetSurvivesReload(true);
}
