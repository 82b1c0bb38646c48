// MainMenuView: the main menu — level number, planet name and picture, the level's goals, play.
#pragma once

#include "frame/SingletonMB.h"

#include <string>

class MainMenuView : public SingletonMB<MainMenuView>
{
public:
    void Show(int _Level);
    void SetPlanetName(const std::string& _PlanetName);
    void SetPlanetIcon(const std::string& _PlanetIcon);
    void EnableEscapeGoal(bool _Enable);
    void EnableSaveGoal(bool _Enable, int _WorkerCount);

    const std::string& GetPlanetName() const { return m_PlanetName; }
    const std::string& GetPlanetIcon() const { return m_PlanetIcon; }
    bool IsEscapeGoalEnabled() const { return m_EscapeGoal; }
    bool IsSaveGoalEnabled() const { return m_SaveGoal; }
    int GetSaveGoalCount() const { return m_SaveGoalCount; }

private:
    std::string m_PlanetName;
    std::string m_PlanetIcon;
    bool m_EscapeGoal = false;
    bool m_SaveGoal = false;
    int m_SaveGoalCount = 0;
    int m_Level = 1;
};
