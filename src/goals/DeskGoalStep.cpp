/*
 * Judges a step about the desk by the current level of one upgrade.
 */
#include "goals/DeskGoalStep.h"

#include "platform/content/Reflect.h"
#include "upgrades/UpgradeData.h"

void DeskGoalStep::Reflect(Engine::Reflector& _R)
{
    ShownGoalStep::Reflect(_R);
    _R.Field("m_DeskTr", m_DeskTr);
    _R.Field("m_UpgradeData", m_UpgradeData);
    _R.Field("m_UpgradeLevel", m_UpgradeLevel);
}

std::string DeskGoalStep::Validate() const
{
    return m_UpgradeData ? "" : "m_UpgradeData: the step needs the upgrade it is about";
}

bool DeskGoalStep::IsTaskDone()
{
    // A missing upgrade counts as done. With m_UpgradeLevel 2, levels 2 and above pass.
    return !m_UpgradeData || m_UpgradeData->GetLevel() >= m_UpgradeLevel;
}
