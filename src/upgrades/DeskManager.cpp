#include "upgrades/DeskManager.h"

#include "platform/content/Registry.h"
#include "platform/core/Scene.h"

REGISTER_COMPONENT(DeskManager);

void DeskManager::Awake()
{
    m_DeskView = Engine::FindObjectOfType<IDeskView>();
}

void DeskManager::ShowView(bool _FromUI)
{
    if (IDeskView* view = m_DeskView.Get())
        view->Show(_FromUI);
}

void DeskManager::HideView()
{
    if (IDeskView* view = m_DeskView.Get())
        view->Hide();
}
