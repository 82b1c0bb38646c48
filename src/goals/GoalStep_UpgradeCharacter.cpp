/*
 * Ties a desk upgrade to the goal sequence: it completes on the desk's upgrade event and, while
 * shown, steers the desk list and the arrow. OnShown and OnHidden must stay mirrored, or the
 * filter or arrow would outlast the step.
 */
#include "goals/GoalStep_UpgradeCharacter.h"

#include "goals/GoalLinks.h"
#include "platform/content/Registry.h"
#include "upgrades/DeskManager.h"
#include "upgrades/UpgradeData.h"

REGISTER_COMPONENT(GoalStep_UpgradeCharacter);

void GoalStep_UpgradeCharacter::Watch(Engine::Subscriptions& _Watch)
{
    if (DeskManager* desk = DeskManager::Instance())
        _Watch += desk->onUpgrade.Subscribe(
            [this](const UpgradeData* _UpgradeData, int _Level, float, bool)
            {
                // The level test is at least, not equal: with m_UpgradeLevel 2, an event for level
                // 3 also completes the step.
                if (_UpgradeData == m_UpgradeData && _Level >= m_UpgradeLevel)
                    Complete();
            });
}

std::string GoalStep_UpgradeCharacter::GetWordingIcon() const
{
    return m_UpgradeData ? m_UpgradeData->m_SaveKey : "";
}

void GoalStep_UpgradeCharacter::OnShown()
{
    if (DeskManager* desk = DeskManager::Instance(); desk && m_IsTuto)
        desk->FilterUpgrade(m_UpgradeData);
    if (IGoalDeskView* view = GetGoalDeskView())
        view->EnableUpgradeArrow(true, m_UpgradeData);
}

void GoalStep_UpgradeCharacter::OnHidden()
{
    if (DeskManager* desk = DeskManager::Instance(); desk && m_IsTuto)
        desk->InitUpgrades();
    if (IGoalDeskView* view = GetGoalDeskView())
        view->EnableUpgradeArrow(false, nullptr);
}
