// LevelUpgradeData: the upgrade table of a kind of machine. One asset serves many machines; each
// machine keeps its level and unlocked flag in the level save under the table's key, the machine's
// own key and the machine's position. A level carries typed values (LevelUpgrade) and can be barred
// until the player has reached a given planet.
//
// Every step must give both machine values: a missing period would make a piece every frame and a
// missing capacity would store nothing, so such a table is refused at load. A saved level past the
// table reads as the last.
#pragma once

#include "platform/content/Content.h"
#include "upgrades/UpgradeNeed.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

enum class LevelUpgrade : int32_t
{
    MACHINE_FREQUENCY = 0, // production period in seconds
    MACHINE_SPOTS = 1,     // stock capacity, rounded to an integer by the machine
};

const char* ToString(LevelUpgrade _Upgrade);

class LevelUpgradeData : public Engine::DataAsset
{
public:
    struct Value
    {
        LevelUpgrade m_Upgrade = LevelUpgrade::MACHINE_FREQUENCY;
        float m_Value = 0.f;

        void Reflect(Engine::Reflector& _R);
    };

    struct Step
    {
        std::vector<Value> m_Values;
        UpgradeNeed m_Need;          // the price of reaching this level
        int32_t m_MinLevelIndex = 0; // the game level from which this step can be bought

        bool HasEnough(const IUpgradeWallet* _Wallet) const { return m_Need.HasEnough(_Wallet); }
        void Reflect(Engine::Reflector& _R);
    };

    bool m_UnlockedAtStart = false;
    std::string m_SaveKey;
    std::vector<Step> m_Steps; // level 0 first; the last one is the maximum level

    int GetLevel(const std::string& _Key, const glm::vec3& _Position) const;
    bool IsUnlocked(const std::string& _Key, const glm::vec3& _Position) const;
    void Unlock(const std::string& _Key, const glm::vec3& _Position) const;
    // The first value of that type at the machine's level; 0, logged, when the level has none.
    float GetValue(const std::string& _Key, LevelUpgrade _Upgrade, const glm::vec3& _Position) const;
    // At the last step, or the next step is barred on the game level being played.
    bool IsMax(const std::string& _Key, const glm::vec3& _Position) const;
    bool CanUpgrade(const std::string& _Key, const glm::vec3& _Position, const IUpgradeWallet* _Wallet) const;
    // The next level's price (callers check IsMax first: at the maximum, the last level's).
    const UpgradeNeed& GetNextNeed(const std::string& _Key, const glm::vec3& _Position) const;
    // Pays the next level's need without checking it: callers check CanUpgrade.
    void SpendCurrencyNeeds(const std::string& _Key, const glm::vec3& _Position,
                            IUpgradeWallet* _Wallet) const;
    // Stores the next level; nothing at the last step.
    void Upgrade(const std::string& _Key, const glm::vec3& _Position) const;

    void Reflect(Engine::Reflector& _R) override;
    void OnLoaded() override;

private:
    std::string LevelKey(const std::string& _Key) const { return m_SaveKey + "_" + _Key; }
    int LastLevel() const { return int(m_Steps.size()) - 1; }
    // A loaded table has at least level 0.
    const Step& StepAt(int _Level) const;
};
