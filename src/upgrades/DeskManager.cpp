#include "upgrades/DeskManager.h"

#include "platform/content/Registry.h"

REGISTER_COMPONENT(DeskManager);

void DeskManager::ShowView(bool)
{
    m_IsViewShown = true;
}

void DeskManager::HideView()
{
    m_IsViewShown = false;
}
