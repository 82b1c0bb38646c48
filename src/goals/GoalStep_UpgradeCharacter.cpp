#include "goals/GoalStep_UpgradeCharacter.h"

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
                if (_UpgradeData == m_UpgradeData && _Level >= m_UpgradeLevel)
                    Complete();
            });
}

std::string GoalStep_UpgradeCharacter::GetWordingIcon() const
{
    return m_UpgradeData ? m_UpgradeData->m_SaveKey : "";
}
