// MainMenuView: the main menu — the level number, the planet's name and picture, the level's goals
// (escape the planet; save its astronauts) and the play button. The game manager fills it on
// entering the main menu; the screen binding shows it.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/View.h"

#include <string>

class MainMenuView : public View<MainMenuView>
{
public:
    // Authored.
    Engine::Ref<Engine::UI::Image> m_PlanetIcon;
    Engine::Ref<Engine::UI::Text> m_PlanetName;
    Engine::Ref<Engine::UI::Text> m_LevelText;
    Engine::Ref<Engine::GameObject> m_EscapeGoalContainer;
    Engine::Ref<Engine::GameObject> m_SaveGoalContainer;
    Engine::Ref<Engine::UI::Text> m_SaveGoalText;
    Engine::Ref<Engine::UI::Button> m_PlayButton;

    using View::Show;
    // Shows the menu with "LEVEL " and the 1-based level number.
    void Show(int _Level);
    void SetPlanetName(const std::string& _PlanetName);
    // A sprite name, shown in its own colours; an unknown one keeps the authored picture.
    void SetPlanetIcon(const std::string& _PlanetIcon);
    void EnableEscapeGoal(bool _Enable);
    // "Save 1 Astronaut", "Save 3 Astronauts".
    void EnableSaveGoal(bool _Enable, int _WorkerCount);
    // Starts the glide from the ship to the astronaut.
    void OnPlayButton();

    // What the menu was last given.
    const std::string& GetPlanetName() const { return m_ShownPlanetName; }
    const std::string& GetPlanetIcon() const { return m_ShownPlanetIcon; }
    bool IsEscapeGoalEnabled() const { return m_EscapeGoalEnabled; }
    bool IsSaveGoalEnabled() const { return m_SaveGoalEnabled; }
    int GetSaveGoalCount() const { return m_SaveGoalCount; }

    void Reflect(Engine::Reflector& _R) override;

protected:
    void Init() override;

private:
    std::string m_ShownPlanetName;
    std::string m_ShownPlanetIcon;
    bool m_EscapeGoalEnabled = false;
    bool m_SaveGoalEnabled = false;
    int m_SaveGoalCount = 0;
};
