#include "ui/MainMenuView.h"

#include "platform/content/Registry.h"

REGISTER_COMPONENT(MainMenuView);

void MainMenuView::Show(int _Level)
{
    m_Level = _Level;
}
void MainMenuView::SetPlanetName(const std::string& _PlanetName)
{
    m_PlanetName = _PlanetName;
}
void MainMenuView::SetPlanetIcon(const std::string& _PlanetIcon)
{
    m_PlanetIcon = _PlanetIcon;
}
void MainMenuView::EnableEscapeGoal(bool _Enable)
{
    m_EscapeGoal = _Enable;
}

void MainMenuView::EnableSaveGoal(bool _Enable, int _WorkerCount)
{
    m_SaveGoal = _Enable;
    m_SaveGoalCount = _WorkerCount;
}
