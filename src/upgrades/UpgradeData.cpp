/*
 * Answers what level an upgrade has, what the next one costs and what value it gives, from a fixed
 * table and a level kept in the save. GetLevel is the root of nearly every query: it brings the
 * saved number into the table's range, and StepAt picks the row. Nothing is cached, so a purchase
 * has an order: CanUpgrade, then SpendCurrencyNeeds, then Upgrade. Once Upgrade has stored the new
 * level, GetNextNeeds already points at the following price. Without a SaveManager the level is 0,
 * the bonus is 0 and writes are dropped.
 */
#include "upgrades/UpgradeData.h"

#include "frame/SaveManager.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "upgrades/UpgradeLinks.h"

#include <algorithm>
#include <cstdio>

REGISTER_ASSET(UpgradeData);

bool UpgradeData::Step::HasEnough(const IUpgradeWallet* _Wallet) const
{
    return std::all_of(m_Needs.begin(), m_Needs.end(),
                       [_Wallet](const UpgradeNeed& _Need) { return _Need.HasEnough(_Wallet); });
}

void UpgradeData::Step::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_Value", m_Value);
    _R.Field("m_Needs", m_Needs);
}

int UpgradeData::GetLevel() const
{
    const SaveManager* save = SaveManager::Instance();
    const int saved = save ? save->GetUpgradeLevel(m_SaveKey) : 0;
    // With three steps, a saved 7 reads as 2 and a saved -1 as 0.
    return std::clamp(saved, 0, LastLevel());
}

bool UpgradeData::IsMax() const
{
    return GetLevel() >= LastLevel();
}

bool UpgradeData::CanUpgrade(const IUpgradeWallet* _Wallet) const
{
    return !IsMax() && StepAt(GetLevel() + 1).HasEnough(_Wallet);
}

const std::vector<UpgradeNeed>& UpgradeData::GetNextNeeds() const
{
    return StepAt(GetLevel() + 1).m_Needs;
}

float UpgradeData::GetValue() const
{
    return StepAt(GetLevel()).m_Value + GetBonus();
}

std::string UpgradeData::GetValueFormated(int _Level) const
{
    const float value = StepAt(_Level).m_Value + GetBonus();
    std::string number;
    if (m_ValueFormatDigitCount != 0)
    {
        // 64 characters are enough: the largest float has 39 digits before the point, plus a sign,
        // the point and at most 6 decimals, which OnLoaded enforces.
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", int(m_ValueFormatDigitCount), double(value));
        number = text;
    }
    else
        number = std::to_string(Engine::RoundToInt(value));
    std::string out;
    // The format is not a printf one: with one decimal, "%/s" and 2.5 give "2.5/s", and "%%" would
    // print the number twice.
    for (char c : m_ValueFormat)
        out += c == '%' ? number : std::string(1, c);
    return out;
}

std::string UpgradeData::GetLevelText() const
{
    // A table of three steps reads "LVL1", "LVL2", then "MAX".
    return IsMax() ? "MAX" : "LVL" + std::to_string(GetLevel() + 1);
}

void UpgradeData::SpendCurrencyNeeds(IUpgradeWallet* _Wallet) const
{
    if (!_Wallet)
        return;
    for (const UpgradeNeed& need : GetNextNeeds())
        _Wallet->SpendCurrency(need.m_Data, need.m_Amount);
}

void UpgradeData::Upgrade() const
{
    if (SaveManager* save = SaveManager::Instance(); save && !IsMax())
        save->SetUpgradeLevel(m_SaveKey, GetLevel() + 1);
}

void UpgradeData::AddBonus(float _Offset) const
{
    // Bonuses add up: the offset goes on top of the stored one, and a negative offset lowers it.
    if (SaveManager* save = SaveManager::Instance())
        save->SetUpgradeBonus(m_SaveKey, GetBonus() + _Offset);
}

const UpgradeData::Step& UpgradeData::StepAt(int _Level) const
{
    // The clamp lets callers ask for level + 1 at the maximum and get the last step.
    return m_Steps[size_t(std::clamp(_Level, 0, LastLevel()))];
}

float UpgradeData::GetBonus() const
{
    const SaveManager* save = SaveManager::Instance();
    return save ? save->GetUpgradeBonus(m_SaveKey) : 0.f;
}

void UpgradeData::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_Order", m_Order);
    _R.Field("m_SaveKey", m_SaveKey);
    _R.Field("m_Label", m_Label);
    _R.Field("m_Icon", m_Icon);
    _R.Field("m_Steps", m_Steps);
    _R.Field("m_ValueFormat", m_ValueFormat);
    _R.Field("m_ValueFormatDigitCount", m_ValueFormatDigitCount);
}

void UpgradeData::OnLoaded()
{
    // Throws, so the first fault found ends the load, and later checks can rely on the earlier
    // ones.
    auto fail = [this](const std::string& _What)
    { throw Engine::ContentError("assets/" + GetPath() + ".json: UpgradeData " + GetPath() + ": " + _What); };
    if (m_SaveKey.empty())
        fail("m_SaveKey: an upgrade needs the key its level is saved under");
    if (m_Steps.empty())
        fail("m_Steps: an upgrade needs at least its level 0");
    if (m_ValueFormatDigitCount < 0 || m_ValueFormatDigitCount > 6)
        fail("m_ValueFormatDigitCount: " + std::to_string(m_ValueFormatDigitCount) + " is not 0 to 6");
    for (size_t i = 0; i < m_Steps.size(); ++i)
        for (size_t n = 0; n < m_Steps[i].m_Needs.size(); ++n)
            if (std::string why = m_Steps[i].m_Needs[n].Check(); !why.empty())
                fail("m_Steps[" + std::to_string(i) + "].m_Needs[" + std::to_string(n) + "]." + why);
}
