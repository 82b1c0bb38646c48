// The bonus reactions of the layers below the bonuses, which cannot listen to onBonusActivated:
// the machines' production speed and the desk's bag upgrade.
#include "bonus/BonusManager.h"

#include "bonus/RVBonusData_BagUpgrade.h"
#include "bonus/RVBonusData_ProductionTimed.h"
#include "platform/core/Log.h"
#include "production/ProductionSpeed.h"
#include "upgrades/DeskManager.h"
#include "upgrades/UpgradeData.h"

#include <algorithm>

void BonusManager::ApplyReaction(const RVBonusData* _Bonus, bool _Enabled)
{
    if (!_Bonus)
        return;
    if (_Bonus->m_BonusKey == "ProductionTimed")
    {
        const auto* production = dynamic_cast<const RVBonusData_ProductionTimed*>(_Bonus);
        if (ProductionSpeed* speed = ProductionSpeed::Instance())
            speed->SetFactor(_Enabled && production ? production->m_ProductionSpeedFactor : 1.f);
    }
    else if (_Bonus->m_BonusKey == "BagUpgrade" && _Enabled)
    {
        const auto* bag = dynamic_cast<const RVBonusData_BagUpgrade*>(_Bonus);
        if (!bag)
            return;
        DeskManager* desk = DeskManager::Instance();
        const auto& upgrades = desk ? desk->GetUpgrades() : std::vector<const UpgradeData*>();
        auto stacking =
            std::find_if(upgrades.begin(), upgrades.end(),
                         [](const UpgradeData* _Upgrade) { return _Upgrade->m_SaveKey == "Stacking"; });
        if (stacking == upgrades.end())
        {
            Engine::Log::Warning("[BonusManager] no \"Stacking\" upgrade at the desk: the bag upgrade " +
                                 _Bonus->GetPath() + " adds nothing");
            return;
        }
        const UpgradeData* upgrade = *stacking;
        upgrade->AddBonus(float(bag->m_SlotCount));
        // No level was bought: told like a saved value, so no upgrade effect plays.
        desk->onUpgrade.Invoke(upgrade, upgrade->GetLevel(), upgrade->GetValue(), true);
        // The desk's Stacking button shows the values with the new slots.
        desk->RefreshUpgrades();
    }
}
