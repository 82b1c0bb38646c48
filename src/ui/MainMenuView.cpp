#include "ui/MainMenuView.h"

#include "frame/FSMManager.h"
#include "platform/content/Registry.h"
#include "platform/ui/Sprites.h"

REGISTER_COMPONENT(MainMenuView);

void MainMenuView::Reflect(Engine::Reflector& _R)
{
    View::Reflect(_R);
    _R.Field("m_PlanetIcon", m_PlanetIcon);
    _R.Field("m_PlanetName", m_PlanetName);
    _R.Field("m_LevelText", m_LevelText);
    _R.Field("m_EscapeGoalContainer", m_EscapeGoalContainer);
    _R.Field("m_SaveGoalContainer", m_SaveGoalContainer);
    _R.Field("m_SaveGoalText", m_SaveGoalText);
    _R.Field("m_PlayButton", m_PlayButton);
}

void MainMenuView::Init()
{
    View::Init();
    OnClick(m_PlayButton, [this] { OnPlayButton(); });
}

void MainMenuView::Show(int _Level)
{
    Show();
    if (Engine::UI::Text* text = m_LevelText.Get())
        text->SetText("LEVEL " + std::to_string(_Level));
}

void MainMenuView::SetPlanetName(const std::string& _PlanetName)
{
    m_ShownPlanetName = _PlanetName;
    if (Engine::UI::Text* text = m_PlanetName.Get())
        text->SetText(_PlanetName);
}

void MainMenuView::SetPlanetIcon(const std::string& _PlanetIcon)
{
    m_ShownPlanetIcon = _PlanetIcon;
    Engine::UI::Image* image = m_PlanetIcon.Get();
    if (!image || !Engine::UI::Sprites::Find(_PlanetIcon))
        return;
    image->SetSprite(_PlanetIcon);
    image->SetColour(glm::vec4(1.f)); // the planet's picture brings its own colours
}

void MainMenuView::EnableEscapeGoal(bool _Enable)
{
    m_EscapeGoalEnabled = _Enable;
    if (Engine::GameObject* container = m_EscapeGoalContainer.Get())
        container->SetActive(_Enable);
}

void MainMenuView::EnableSaveGoal(bool _Enable, int _WorkerCount)
{
    m_SaveGoalEnabled = _Enable;
    m_SaveGoalCount = _WorkerCount;
    if (Engine::GameObject* container = m_SaveGoalContainer.Get())
        container->SetActive(_Enable);
    if (Engine::UI::Text* text = m_SaveGoalText.Get())
        text->SetText("Save " + std::to_string(_WorkerCount) + " Astronaut" + (_WorkerCount >= 2 ? "s" : ""));
}

void MainMenuView::OnPlayButton()
{
    if (FSMManager* fsm = FSMManager::Instance())
        fsm->ChangePhase(GamePhase::START_TRANSITION);
}
