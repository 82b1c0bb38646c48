// UpgradeData: an upgrade of the astronaut bought at the desk, one asset per upgrade in the content
// folder assets/Upgrades. Its key tells the astronaut which property the value drives ("Speed",
// "Life", "Stacking", "Grinding"; any other key is bought like these and drives nothing).
//
// The asset holds the table; the level lives in the player save under the key (it survives the change
// of planet), with a float bonus under the key + "Bonus" added to every level's value. Every call reads
// the save again. A saved level past the table (an edited save, a shortened table) reads as the last.
#pragma once

#include "platform/content/Content.h"
#include "upgrades/UpgradeNeed.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class UpgradeData : public Engine::DataAsset
{
public:
    static constexpr const char* c_UpgradesFolder = "Upgrades";

    struct Step
    {
        float m_Value = 0.f;
        std::vector<UpgradeNeed> m_Needs; // the price of reaching this level

        // Every need is covered; an empty price always is.
        bool HasEnough(const IUpgradeWallet* _Wallet) const;
        void Reflect(Engine::Reflector& _R);
    };

    int32_t m_Order = 0; // the desk lists upgrades by ascending order
    std::string m_SaveKey;
    std::string m_Label;
    std::string m_Icon;                  // sprite name
    std::vector<Step> m_Steps;           // level 0 first; the last one is the maximum level
    std::string m_ValueFormat = "%";     // every "%" is replaced by the number
    int32_t m_ValueFormatDigitCount = 0; // decimals shown; 0 rounds to an integer

    int GetLevel() const;
    bool IsMax() const;
    // False at the maximum without looking at prices.
    bool CanUpgrade(const IUpgradeWallet* _Wallet) const;
    // The price of the next level (callers check IsMax first: at the maximum, the last level's).
    const std::vector<UpgradeNeed>& GetNextNeeds() const;
    // The current level's value plus the bonus.
    float GetValue() const;
    std::string GetValueFormated(int _Level) const;
    std::string GetCurrentValueFormated() const { return GetValueFormated(GetLevel()); }
    std::string GetNextValueFormated() const { return GetValueFormated(GetLevel() + 1); }
    // The desk button's level: "LVL" and the next level counted from 1 ("LVL3" at level 1), or "MAX".
    std::string GetLevelText() const;
    // Pays the next level's needs in list order without checking them: callers check CanUpgrade.
    void SpendCurrencyNeeds(IUpgradeWallet* _Wallet) const;
    // Stores the next level; nothing at the maximum.
    void Upgrade() const;
    void AddBonus(float _Offset) const;

    void Reflect(Engine::Reflector& _R) override;
    void OnLoaded() override;

private:
    int LastLevel() const { return std::max(int(m_Steps.size()) - 1, 0); }
    // A loaded table has at least level 0.
    const Step& StepAt(int _Level) const;
    float GetBonus() const;
};
