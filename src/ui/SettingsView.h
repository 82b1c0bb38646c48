// SettingsView: the gear button shown during play and the small menu it opens, with the sound and
// vibration toggles. Both settings live in the player save; the vibration toggle also switches the
// haptics at once, and the music follows the sound setting through the save manager's event.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "ui/View.h"

#include <string>

class SaveManager;
class HapticManager;

class SettingsView : public View<SettingsView>
{
public:
    // Authored.
    Engine::Ref<Engine::GameObject> m_MenuContainer;
    Engine::Ref<Engine::UI::Image> m_VibrationImage;
    std::string m_VibrationOnSprite = "Vibration";
    std::string m_VibrationOffSprite = "VibrationOff";
    Engine::Ref<Engine::UI::Image> m_SoundImage;
    std::string m_SoundOnSprite = "Sound";
    std::string m_SoundOffSprite = "SoundOff";
    Engine::Ref<Engine::UI::Button> m_SettingsButton;
    Engine::Ref<Engine::UI::Button> m_VibrationButton;
    Engine::Ref<Engine::UI::Button> m_SoundButton;

    void OnSettingsButton();
    void OnVibrationButton();
    void OnSoundButton();

    bool IsMenuOpened() const { return m_IsMenuOpened; }

    void Reflect(Engine::Reflector& _R) override;

protected:
    void Init() override;

private:
    bool m_IsMenuOpened = false;
    Engine::Ref<SaveManager> m_SaveManager;
    Engine::Ref<HapticManager> m_HapticManager;
};
