/*
 * Reads and raises the saved level of individual machines that share one upgrade table. The table
 * itself holds no progress: each call finds the machine's state in SaveManager by key and
 * position, then picks the matching step. OnLoaded rejects tables with missing or unusable values,
 * and the lookups rely on that. To buy a level, call CanUpgrade, then SpendCurrencyNeeds, then
 * Upgrade.
 */
#include "upgrades/LevelUpgradeData.h"

#include "frame/SaveManager.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "upgrades/UpgradeLinks.h"

#include <algorithm>

REGISTER_ASSET(LevelUpgradeData);

const char* ToString(LevelUpgrade _Upgrade)
{
    switch (_Upgrade)
    {
    case LevelUpgrade::MACHINE_FREQUENCY:
        return "MACHINE_FREQUENCY";
    case LevelUpgrade::MACHINE_SPOTS:
        return "MACHINE_SPOTS";
    }
    // Reached only by a number that matches no listed enumerator.
    return "?";
}

void LevelUpgradeData::Value::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_Upgrade", m_Upgrade);
    _R.Field("m_Value", m_Value);
}

void LevelUpgradeData::Step::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_Values", m_Values);
    _R.Field("m_Need", m_Need);
    _R.Field("m_MinLevelIndex", m_MinLevelIndex);
}

int LevelUpgradeData::GetLevel(const std::string& _Key, const glm::vec3& _Position) const
{
    const SaveManager* save = SaveManager::Instance();
    const int saved = save ? save->GetObjectState(LevelKey(_Key), _Position) : 0;
    // A saved level beyond a shortened table falls back to its last step. The inner max keeps the
    // upper bound from dropping below 0, which std::clamp requires.
    return std::clamp(saved, 0, std::max(LastLevel(), 0));
}

bool LevelUpgradeData::IsUnlocked(const std::string& _Key, const glm::vec3& _Position) const
{
    const SaveManager* save = SaveManager::Instance();
    // The unlock has its own save entry beside the level, so unlocking does not alter the level.
    // Without a save manager, only tables unlocked at the start count as unlocked.
    return m_UnlockedAtStart || (save && save->GetObjectState(LevelKey(_Key) + "_Unlocked", _Position) == 1);
}

void LevelUpgradeData::Unlock(const std::string& _Key, const glm::vec3& _Position) const
{
    if (SaveManager* save = SaveManager::Instance())
        save->SetObjectState(LevelKey(_Key) + "_Unlocked", _Position, 1);
}

float LevelUpgradeData::GetValue(const std::string& _Key, LevelUpgrade _Upgrade,
                                 const glm::vec3& _Position) const
{
    // The reference points into m_Steps, so nothing is copied, and it stays valid while the table
    // is unchanged.
    const std::vector<Value>& values = StepAt(GetLevel(_Key, _Position)).m_Values;
    auto it = std::find_if(values.begin(), values.end(),
                           [_Upgrade](const Value& _V) { return _V.m_Upgrade == _Upgrade; });
    if (it != values.end())
        return it->m_Value;
    Engine::Log::Error(std::string("Can't find any value for the upgrade of type ") + ToString(_Upgrade));
    return 0.f;
}

bool LevelUpgradeData::IsMax(const std::string& _Key, const glm::vec3& _Position) const
{
    const int level = GetLevel(_Key, _Position);
    // Checked first, so that level + 1 below names a real step.
    if (level >= LastLevel())
        return true;
    const SaveManager* save = SaveManager::Instance();
    // A machine also counts as maxed while the player's saved level is too low for its next step.
    // If step 2 has m_MinLevelIndex 5, a machine at level 1 is maxed at saved level 4 and can be
    // upgraded at 5. Without a save manager this limit is not applied.
    return save && save->GetLevel() < StepAt(level + 1).m_MinLevelIndex;
}

bool LevelUpgradeData::CanUpgrade(const std::string& _Key, const glm::vec3& _Position,
                                  const IUpgradeWallet* _Wallet) const
{
    // IsMax covers both the end of the table and the level limit, so the price is looked at only
    // when a next step is open.
    return !IsMax(_Key, _Position) && StepAt(GetLevel(_Key, _Position) + 1).HasEnough(_Wallet);
}

const UpgradeNeed& LevelUpgradeData::GetNextNeed(const std::string& _Key, const glm::vec3& _Position) const
{
    // At the last level StepAt clamps, so this returns the last step's own price; ask IsMax first
    // to know whether a next level exists.
    return StepAt(GetLevel(_Key, _Position) + 1).m_Need;
}

void LevelUpgradeData::SpendCurrencyNeeds(const std::string& _Key, const glm::vec3& _Position,
                                          IUpgradeWallet* _Wallet) const
{
    // Call this before Upgrade. At level 1 it charges step 2; after the rise it would charge step
    // 3.
    const UpgradeNeed& need = GetNextNeed(_Key, _Position);
    if (_Wallet)
        _Wallet->SpendCurrency(need.m_Data, need.m_Amount);
}

void LevelUpgradeData::Upgrade(const std::string& _Key, const glm::vec3& _Position) const
{
    const int level = GetLevel(_Key, _Position);
    // Only the end of the table is checked here, not the price or the level limit, so the caller
    // must have asked CanUpgrade. Nothing is saved at the last level or without a save manager.
    if (SaveManager* save = SaveManager::Instance(); save && level < LastLevel())
        save->SetObjectState(LevelKey(_Key), _Position, level + 1);
}

const LevelUpgradeData::Step& LevelUpgradeData::StepAt(int _Level) const
{
    // Clamping needs at least one step, which OnLoaded guarantees by refusing an empty table.
    return m_Steps[size_t(std::clamp(_Level, 0, LastLevel()))];
}

void LevelUpgradeData::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_UnlockedAtStart", m_UnlockedAtStart);
    _R.Field("m_SaveKey", m_SaveKey);
    _R.Field("m_Steps", m_Steps);
}

void LevelUpgradeData::OnLoaded()
{
    // Throws and never returns, so the checks below can go on to use what they have just tested,
    // such as the found value.
    auto fail = [this](const std::string& _What)
    {
        throw Engine::ContentError("assets/" + GetPath() + ".json: LevelUpgradeData " + GetPath() + ": " +
                                   _What);
    };
    if (m_SaveKey.empty())
        fail("m_SaveKey: a machine table needs the key its machines are saved under");
    if (m_Steps.empty())
        fail("m_Steps: a machine table needs at least its level 0");
    for (size_t i = 0; i < m_Steps.size(); ++i)
    {
        const std::string where = "m_Steps[" + std::to_string(i) + "].";
        const Step& step = m_Steps[i];
        if (std::string why = step.m_Need.Check(); !why.empty())
            fail(where + "m_Need." + why);
        // Every step must carry both values, because GetValue reads only the current step and does
        // not fall back to an earlier one.
        for (LevelUpgrade type : {LevelUpgrade::MACHINE_FREQUENCY, LevelUpgrade::MACHINE_SPOTS})
        {
            auto it = std::find_if(step.m_Values.begin(), step.m_Values.end(),
                                   [type](const Value& _V) { return _V.m_Upgrade == type; });
            if (it == step.m_Values.end())
                fail(where + "m_Values: no " + ToString(type) + " value");
            if (type == LevelUpgrade::MACHINE_FREQUENCY && it->m_Value <= 0.f)
                fail(where + "m_Values: " + ToString(type) + " must be a period above 0 seconds");
            // Tested after rounding to a whole number: 0.6 becomes 1 and passes, while 0.4 becomes
            // 0 and is refused.
            if (type == LevelUpgrade::MACHINE_SPOTS && Engine::RoundToInt(it->m_Value) < 1)
                fail(where + "m_Values: " + ToString(type) + " must hold at least 1 piece");
        }
    }
}
