/*
 * Ties one marker slot to this object: Start claims it, Update passes on the current position and
 * OnRemove gives it back. An m_Index of -1 means no marker, as when there is no manager or
 * AddMarker failed.
 */
#include "camera/Target.h"

#include "camera/ScreenMarkersManager.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"

namespace CustomPackages
{

REGISTER_COMPONENT(Target);

void Target::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_Icon", m_Icon);
}

void Target::Awake()
{
    m_MarkersManager = ScreenMarkersManager::Instance();
}

void Target::Start()
{
    ScreenMarkersManager* manager = m_MarkersManager.Get();
    if (!manager)
        return;
    m_Index = manager->AddMarker(GetGameObject()->GetPosition());
    if (!m_Icon.empty())
        manager->SetMarkerIcon(m_Index, m_Icon);
}

void Target::Update()
{
    if (ScreenMarkersManager* manager = m_MarkersManager.Get(); manager && m_Index >= 0)
        manager->RefreshMarker(m_Index, GetGameObject()->GetPosition());
}

void Target::OnRemove()
{
    if (ScreenMarkersManager* manager = m_MarkersManager.Get(); manager && m_Index >= 0)
        manager->RemoveTarget(m_Index);
    // Lets OnDestroy follow an explicit OnRemove without removing a slot another target has since
    // been given.
    m_Index = -1;
}

void Target::OnDestroy()
{
    OnRemove();
}

} // namespace CustomPackages
