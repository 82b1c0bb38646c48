/*
 * Keeps the two toggles, their icons and the saved settings in step. Init() draws the icons from
 * the save manager, closes the menu and connects the buttons. Each toggle then reads the current
 * setting, stores its opposite and redraws its icon from that same value.
 */
#include "ui/SettingsView.h"

#include "frame/SaveManager.h"
#include "platform/content/Registry.h"
#include "services/HapticManager.h"

REGISTER_COMPONENT(SettingsView);

namespace
{
// A setting that is off also shows dimmed, so it reads as off at a glance.
constexpr glm::vec4 c_OffColour{1.f, 1.f, 1.f, 0.45f};

void ShowSetting(Engine::UI::Image* _Image, bool _Enabled, const std::string& _On, const std::string& _Off)
{
    if (!_Image)
        return;
    _Image->SetSprite(_Enabled ? _On : _Off);
    // The tint is written for both states, since an icon switched back on would otherwise stay
    // dimmed.
    _Image->SetColour(_Enabled ? glm::vec4(1.f) : c_OffColour);
}
} // namespace

void SettingsView::Reflect(Engine::Reflector& _R)
{
    View::Reflect(_R);
    _R.Field("m_MenuContainer", m_MenuContainer);
    _R.Field("m_VibrationImage", m_VibrationImage);
    _R.Field("m_VibrationOnSprite", m_VibrationOnSprite);
    _R.Field("m_VibrationOffSprite", m_VibrationOffSprite);
    _R.Field("m_SoundImage", m_SoundImage);
    _R.Field("m_SoundOnSprite", m_SoundOnSprite);
    _R.Field("m_SoundOffSprite", m_SoundOffSprite);
    _R.Field("m_SettingsButton", m_SettingsButton);
    _R.Field("m_VibrationButton", m_VibrationButton);
    _R.Field("m_SoundButton", m_SoundButton);
}

void SettingsView::Init()
{
    View::Init();
    m_SaveManager = SaveManager::Instance();
    m_HapticManager = HapticManager::Instance();
    // Without a save manager both settings read as their defaults: on.
    SaveManager* save = m_SaveManager.Get();
    // The "!save ||" test comes first, so a missing manager is never dereferenced.
    ShowSetting(m_VibrationImage.Get(), !save || save->IsVibrationEnabled(), m_VibrationOnSprite,
                m_VibrationOffSprite);
    ShowSetting(m_SoundImage.Get(), !save || save->IsSoundEnabled(), m_SoundOnSprite, m_SoundOffSprite);
    // The flag and the container are set together, so the first press of the settings button opens
    // the menu.
    m_IsMenuOpened = false;
    if (Engine::GameObject* menu = m_MenuContainer.Get())
        menu->SetActive(false);
    OnClick(m_SettingsButton, [this] { OnSettingsButton(); });
    OnClick(m_VibrationButton, [this] { OnVibrationButton(); });
    OnClick(m_SoundButton, [this] { OnSoundButton(); });
}

void SettingsView::OnSettingsButton()
{
    m_IsMenuOpened = !m_IsMenuOpened;
    if (Engine::GameObject* menu = m_MenuContainer.Get())
        menu->SetActive(m_IsMenuOpened);
}

void SettingsView::OnVibrationButton()
{
    SaveManager* save = m_SaveManager.Get();
    // With no save manager there is nothing to flip or store, so the press leaves the icon as it
    // is.
    if (!save)
        return;
    // The save is the only source of the current state; this view keeps no copy that could drift
    // from it.
    bool enabled = !save->IsVibrationEnabled();
    save->SetVibrationEnabled(enabled);
    ShowSetting(m_VibrationImage.Get(), enabled, m_VibrationOnSprite, m_VibrationOffSprite);
    // HapticManager has its own flag, which is set here as well as the save. Without a haptic
    // manager the choice is still stored.
    if (HapticManager* haptics = m_HapticManager.Get())
        haptics->m_CanPlayHaptic = enabled;
}

void SettingsView::OnSoundButton()
{
    SaveManager* save = m_SaveManager.Get();
    if (!save)
        return;
    bool enabled = !save->IsSoundEnabled();
    save->SetSoundEnabled(enabled);
    ShowSetting(m_SoundImage.Get(), enabled, m_SoundOnSprite, m_SoundOffSprite);
}
