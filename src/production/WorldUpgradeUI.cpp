/*
 * Links an authored panel to its machine: the machine pushes level, price and affordability in
 * through RefreshUpgrade, and taps go out through onUpgradeButton. Awake makes the two
 * subscriptions, one to the button and one to the astronaut's blocked state. Each widget reference
 * is checked before use, so a panel without one of them still works with the rest.
 */
#include "production/WorldUpgradeUI.h"

#include "camera/CameraLinks.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

REGISTER_COMPONENT(WorldUpgradeUI);

using namespace Engine;

WorldUpgradeUI* WorldUpgradeUI::Create(const TemplateRef& _Template, GameObject* _Owner,
                                       const glm::vec3& _LocalPos, const glm::vec2& _UIOffsets)
{
    return CreatePanel<WorldUpgradeUI>(_Template, _Owner, _LocalPos, _UIOffsets, "WorldUpgradeUI");
}

void WorldUpgradeUI::Reflect(Reflector& _R)
{
    FollowCamera::Reflect(_R);
    _R.Field("m_Container", m_Container);
    _R.Field("m_Button", m_Button);
    _R.Field("m_ButtonImage", m_ButtonImage);
    _R.Field("m_Level", m_Level);
    _R.Field("m_CurrencyIcon", m_CurrencyIcon);
    _R.Field("m_CurrencyPrice", m_CurrencyPrice);
    _R.Field("m_RVContainer", m_RVContainer);
    _R.Field("m_NormalButtonSprite", m_NormalButtonSprite);
    _R.Field("m_RVButtonSprite", m_RVButtonSprite);
}

void WorldUpgradeUI::Awake()
{
    FollowCameraPanel::Awake();
    if (UI::Button* button = m_Button.Get())
        m_ButtonSubscription = button->onClick.Subscribe([this] { onUpgradeButton.Invoke(); });
    // The search runs once, so a subject that appears later is not heard. Without one the button
    // keeps its authored interactable state.
    if (ICameraSubject* astronaut = FindObjectOfType<ICameraSubject>())
        m_BlockedSubscription =
            astronaut->onPlayerBlocked.Subscribe([this](bool _Blocked) { OnPlayerBlocked(_Blocked); });
}

void WorldUpgradeUI::SetEnabled(bool _Enabled)
{
    if (GameObject* container = m_Container.Get())
        container->SetActive(_Enabled);
}

// Reads the container's own flag, not that of its parents, and gives false when there is no
// container.
bool WorldUpgradeUI::IsEnabled() const
{
    const GameObject* container = m_Container.Get();
    return container && container->IsActiveSelf();
}

// Call it again whenever the level, the price or what the astronaut carries changes, as nothing
// here watches them. _Buyable changes only the look: the button still raises its event when the
// price cannot be paid.
void WorldUpgradeUI::RefreshUpgrade(int _Level, const std::string& _Icon, int32_t _Price, bool _Buyable)
{
    if (UI::Text* level = m_Level.Get())
        level->SetText("LVL " + std::to_string(_Level));
    if (UI::Image* icon = m_CurrencyIcon.Get())
        icon->SetSprite(_Icon);
    // The price is read in full: a machine's price is never shortened.
    if (UI::Text* price = m_CurrencyPrice.Get())
        price->SetText(std::to_string(_Price));
    if (UI::Image* image = m_ButtonImage.Get())
        image->SetSprite(_Buyable ? m_NormalButtonSprite : m_RVButtonSprite);
    if (GameObject* badge = m_RVContainer.Get())
        badge->SetActive(!_Buyable);
}

void WorldUpgradeUI::OnPlayerBlocked(bool _Blocked)
{
    if (UI::Button* button = m_Button.Get())
        button->SetInteractable(!_Blocked);
}
