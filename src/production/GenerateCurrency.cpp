/*
 * Makes pieces of one currency over time, counts them in m_Count and hands them out one by one.
 * Awake creates the panels, subscribes to the events that drive the machine and loads the saved
 * state. SetGenerating then starts the clock, Update adds a piece per period up to m_MaxCapacity,
 * and PickCurrency takes one away. Capacity and period come from the upgrade table through
 * RefreshUpgrade, which needs m_IsUnlocked to be set first.
 */
#include "production/GenerateCurrency.h"

#include "economy/Currency.h"
#include "economy/CurrencyData.h"
#include "economy/NeedCurrency.h"
#include "frame/SaveManager.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "production/Extractor.h"
#include "production/GenerateCurrencyUI.h"
#include "production/MachineLinks.h"
#include "production/ProductionSpeed.h"
#include "production/WorldUpgradeUI.h"
#include "revival/Revivable.h"
#include "services/NotificationsManager.h"
#include "upgrades/LevelUpgradeData.h"
#include "upgrades/UpgradeLinks.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

REGISTER_COMPONENT(GenerateCurrency);

using namespace Engine;

// _GenFrequency is a period, not a rate: the elapsed time is divided by it. Both divisions round
// down. Were c_OfflineEarningsFactor 10, then 105 seconds at a period of 2 would give 10 batches
// and 5 pieces; on a stock of 3 with a capacity of 6 the result is 6.
int32_t GenerateCurrency::GetOfflineStock(int64_t _ElapsedSeconds, float _GenFrequency, int32_t _Count,
                                          int32_t _MaxCapacity)
{
    // A clock set back gives a negative time, and a period of 0, below 0 or NaN gives no usable
    // quotient; the stock stays as it was.
    if (_ElapsedSeconds <= 0 || !(_GenFrequency > 0.f))
        return _Count;
    const double batches = std::floor(double(_ElapsedSeconds) / double(c_OfflineEarningsFactor));
    const double made = std::floor(batches / double(_GenFrequency));
    // Capped while still a double, so a very long absence cannot overflow the cast to int32_t.
    const double stock = std::min(double(_Count) + made, double(_MaxCapacity));
    // A stock already above the capacity is kept: 12 saved with a capacity of 10 stays 12.
    return std::max(_Count, int32_t(stock));
}

void GenerateCurrency::Reflect(Reflector& _R)
{
    _R.Field("m_Revivable", m_Revivable);
    _R.Field("m_CurrencyData", m_CurrencyData);
    _R.Field("m_NeedCurrency", m_NeedCurrency);
    _R.Field("m_Extractor", m_Extractor);
    _R.Field("m_GenerateCurrencyUIPrefab", m_GenerateCurrencyUIPrefab);
    _R.Field("m_UpgradeUIPrefab", m_UpgradeUIPrefab);
    _R.Field("m_GenerateCurrencyUILocalPos", m_GenerateCurrencyUILocalPos);
    _R.Field("m_GenerateCurrencyUIOffsets", m_GenerateCurrencyUIOffsets);
    _R.Field("m_UpgradeUILocalPos", m_UpgradeUILocalPos);
    _R.Field("m_UpgradeUIOffsets", m_UpgradeUIOffsets);
    _R.Field("m_UpgradeSaveKey", m_UpgradeSaveKey);
    _R.Field("m_UpgradeData", m_UpgradeData);
}

std::string GenerateCurrency::Validate() const
{
    if (!m_Revivable)
        return "m_Revivable: the revivable whose revival wakes the machine";
    if (!m_CurrencyData)
        return "m_CurrencyData: the currency it makes";
    if (!m_NeedCurrency)
        return "m_NeedCurrency: the unlock price";
    if (!m_Extractor)
        return "m_Extractor: the machine's look";
    if (m_UpgradeSaveKey.empty())
        return "m_UpgradeSaveKey: the key its stock and levels are saved under";
    if (!m_UpgradeData)
        return "m_UpgradeData: the machine's upgrade table";
    if (m_Extractor->m_RepairedMaterials.size() < m_UpgradeData->m_Steps.size())
        return "m_Extractor: its m_RepairedMaterials has " +
               std::to_string(m_Extractor->m_RepairedMaterials.size()) + " materials for the " +
               std::to_string(m_UpgradeData->m_Steps.size()) + " levels of " + m_UpgradeData->GetPath();
    return {};
}

void GenerateCurrency::Awake()
{
    m_PlayerStack = FindObjectOfType<IUpgradeWallet>();
    m_SaveManager = SaveManager::Instance();
    GameObject* self = GetGameObject();
    m_GenerateCurrencyUI = GenerateCurrencyUI::Create(
        m_GenerateCurrencyUIPrefab, self, m_GenerateCurrencyUILocalPos, m_GenerateCurrencyUIOffsets);
    if (GenerateCurrencyUI* stock = m_GenerateCurrencyUI.Get())
    {
        stock->InitCurrency(m_CurrencyData);
        stock->SetCurrency(m_Count, m_MaxCapacity);
        stock->SetEnabled(false);
    }
    m_UpgradeUI = WorldUpgradeUI::Create(m_UpgradeUIPrefab, self, m_UpgradeUILocalPos, m_UpgradeUIOffsets);
    if (WorldUpgradeUI* upgrade = m_UpgradeUI.Get())
    {
        upgrade->SetEnabled(false);
        m_Subscriptions += upgrade->onUpgradeButton.Subscribe([this] { OnUpgradeButton(); });
    }
    if (NeedCurrency* need = m_NeedCurrency.Get())
    {
        // The price stays off until OnRevived enables it, and then only for a locked machine.
        need->SetEnabled(false);
        m_Subscriptions += need->onValidated.Subscribe([this] { OnUnlocked(); });
    }
    if (Revivable* revivable = m_Revivable.Get())
        m_Subscriptions +=
            revivable->onRevived.Subscribe([this](bool, bool _Immediate) { OnRevived(_Immediate); });
    if (IUpgradeWallet* stack = m_PlayerStack.Get())
        m_Subscriptions += stack->onCurrencyChanged.Subscribe([this] { RefreshUpgrade(); });
    if (ProductionSpeed* speed = ProductionSpeed::Instance())
        m_Subscriptions += speed->onFactorChanged.Subscribe([this](float _Factor) { SetFactor(_Factor); });
    // Takes the factor already in force, and comes after the stock panel's creation because
    // SetFactor also updates that panel.
    SetFactor(ProductionSpeed::CurrentFactor());
    // Read here rather than at the first frame: the circle registry revives restored objects before
    // later objects start, and the revival must know the machine is unlocked.
    LoadState();
}

void GenerateCurrency::LoadState()
{
    const glm::vec3 position = Position();
    m_IsUnlocked = m_UpgradeData && m_UpgradeData->IsUnlocked(m_UpgradeSaveKey, position);
    if (Extractor* look = m_Extractor.Get())
        look->SetLevel(GetLevel(), true);
    SaveManager* save = m_SaveManager.Get();
    m_Count = save ? save->GetObjectCurrencyQuantity(m_UpgradeSaveKey, position) : 0;
    // Sets m_MaxCapacity and m_GenFrequency, which the offline stock below is worked out with, so
    // it has to come first. It returns early unless m_IsUnlocked was set above.
    RefreshUpgrade();
    if (m_IsUnlocked && save)
    {
        // A locked machine earned nothing while the game was closed. Past the first reminder the
        // stock is simply full; before it, GetOfflineStock goes by the seconds.
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::seconds>(WallClock::Now() - save->GetLastDateTime());
        // Stored with the next piece made or drawn.
        m_Count = NotificationsManager::IsPastFirstReminder(elapsed)
                      ? std::max(m_Count, m_MaxCapacity)
                      : GetOfflineStock(int64_t(elapsed.count()), m_GenFrequency, m_Count, m_MaxCapacity);
    }
    ShowStock();
}

int GenerateCurrency::GetLevel() const
{
    return m_UpgradeData ? m_UpgradeData->GetLevel(m_UpgradeSaveKey, Position()) : 0;
}

void GenerateCurrency::RefreshUpgrade()
{
    if (!m_IsUnlocked || !m_UpgradeData)
        return;
    const glm::vec3 position = Position();
    m_MaxCapacity =
        RoundToInt(m_UpgradeData->GetValue(m_UpgradeSaveKey, LevelUpgrade::MACHINE_SPOTS, position));
    m_GenFrequency = m_UpgradeData->GetValue(m_UpgradeSaveKey, LevelUpgrade::MACHINE_FREQUENCY, position);
    WorldUpgradeUI* panel = m_UpgradeUI.Get();
    if (!panel)
        return;
    // A machine restored unlocked but not revived yet offers nothing.
    if (!m_IsGenerating || m_UpgradeData->IsMax(m_UpgradeSaveKey, position))
    {
        panel->SetEnabled(false);
        return;
    }
    // Asked for after the IsMax test, since the last level has no next price.
    const UpgradeNeed& price = m_UpgradeData->GetNextNeed(m_UpgradeSaveKey, position);
    panel->SetEnabled(true);
    panel->RefreshUpgrade(GetLevel() + 1, price.m_Data ? price.m_Data->m_Icon : std::string(), price.m_Amount,
                          m_UpgradeData->CanUpgrade(m_UpgradeSaveKey, position, m_PlayerStack.Get()));
}

void GenerateCurrency::OnRevived(bool _Immediate)
{
    if (Extractor* look = m_Extractor.Get())
        look->Revive(_Immediate);
    if (!m_IsUnlocked)
        if (NeedCurrency* need = m_NeedCurrency.Get())
            need->SetEnabled(true);
    SetGenerating(m_IsUnlocked, _Immediate);
}

void GenerateCurrency::OnUnlocked()
{
    // Both the flag and the table's unlock come before SetGenerating, whose RefreshUpgrade returns
    // early on a locked machine and reads its values from the table.
    m_IsUnlocked = true;
    if (m_UpgradeData)
        m_UpgradeData->Unlock(m_UpgradeSaveKey, Position());
    SetGenerating(true, false);
}

void GenerateCurrency::SetGenerating(bool _Generating, bool _Immediate)
{
    // Set before RefreshUpgrade, which hides the upgrade panel while this is false.
    m_IsGenerating = _Generating;
    if (!_Generating)
        return;
    m_Time = Time::Now();
    if (Extractor* look = m_Extractor.Get())
        look->PlayUnlock(_Immediate);
    GetGameObject()->SetLayer(Layers::Get(c_LayerName));
    RefreshUpgrade();
    ShowStock();
    if (GenerateCurrencyUI* stock = m_GenerateCurrencyUI.Get())
        stock->SetEnabled(true);
}

void GenerateCurrency::Update()
{
    if (!m_IsGenerating)
        return;
    const double now = Time::Now();
    // m_IsFull marks that production stood still. With a period of 4, full since second 100 and a
    // piece taken at 130, the next comes at 134; without the restart, 30 seconds would seem to
    // have passed and it would come at once.
    if (m_IsFull)
    {
        if (m_Count >= m_MaxCapacity)
            return;
        // Room again: the next piece takes a whole period from here.
        m_IsFull = false;
        m_Time = now;
    }
    if (m_Count >= m_MaxCapacity)
    {
        m_IsFull = true;
        return;
    }
    // The factor scales the period, so a smaller one is faster: 4 seconds at 0.5 makes a piece
    // every 2.
    if (double(m_GenFrequency * m_GenFrequencyFactor) <= now - m_Time)
    {
        // Restarting at now drops any overshoot, so one frame makes one piece at most, however
        // long it was.
        m_Time = now;
        ++m_Count;
        SaveStock();
        ShowStock();
    }
}

Currency* GenerateCurrency::PickCurrency()
{
    if (m_Count <= 0)
        return nullptr;
    // Created before the count goes down, so a failed creation costs no piece.
    Currency* piece = Currency::Create(m_CurrencyData, Position());
    if (!piece)
        return nullptr;
    piece->GetGameObject()->SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    piece->SetPassive();
    --m_Count;
    ShowStock();
    SaveStock();
    // Last, so that listeners find the count, the panel and the save already up to date.
    onPickCurrency.Invoke();
    return piece;
}

void GenerateCurrency::OnUpgradeButton()
{
    const glm::vec3 position = Position();
    if (!m_IsUnlocked || !m_UpgradeData || m_UpgradeData->IsMax(m_UpgradeSaveKey, position))
        return;
    IUpgradeWallet* stack = m_PlayerStack.Get();
    if (m_UpgradeData->CanUpgrade(m_UpgradeSaveKey, position, stack))
    {
        m_UpgradeData->SpendCurrencyNeeds(m_UpgradeSaveKey, position, stack);
        Upgrade();
        return;
    }
    if (IRewardedVideos* videos = FindObjectOfType<IRewardedVideos>())
        videos->ShowRV(
            c_RVPlacement, [this] { Upgrade(); }, {}, Ref<Component>(this));
}

void GenerateCurrency::Upgrade()
{
    // Tested again since the video's callback comes later, when another upgrade may have reached
    // the last level.
    if (!m_IsUnlocked || !m_UpgradeData || m_UpgradeData->IsMax(m_UpgradeSaveKey, Position()))
        return;
    m_UpgradeData->Upgrade(m_UpgradeSaveKey, Position());
    onUpgrade.Invoke();
    RefreshUpgrade();
    if (Extractor* look = m_Extractor.Get())
        look->SetLevel(GetLevel(), false);
    ShowStock();
    if (GenerateCurrencyUI* stock = m_GenerateCurrencyUI.Get())
        stock->PlayUpgrade();
}

void GenerateCurrency::SetFactor(float _Factor)
{
    // The running period is judged by the new factor at once: 3 seconds into a period of 4, a
    // factor of 0.5 makes the piece due in the next Update.
    m_GenFrequencyFactor = _Factor;
    if (GenerateCurrencyUI* stock = m_GenerateCurrencyUI.Get())
        stock->SetGolden(_Factor != 1.f);
}

void GenerateCurrency::ShowStock()
{
    if (GenerateCurrencyUI* stock = m_GenerateCurrencyUI.Get())
        stock->SetCurrency(m_Count, m_MaxCapacity);
}

void GenerateCurrency::SaveStock()
{
    // Uses the same key and position as LoadState; if the two differed, the stock would not be
    // found again.
    if (SaveManager* save = m_SaveManager.Get())
        save->SaveObjectCurrencyQuantity(m_UpgradeSaveKey, Position(), m_Count);
}

GenerateCurrencyUI* GenerateCurrency::GetStockUI() const
{
    return m_GenerateCurrencyUI.Get();
}

WorldUpgradeUI* GenerateCurrency::GetUpgradeUI() const
{
    return m_UpgradeUI.Get();
}

void GenerateCurrency::WriteState(nlohmann::json& _Entry) const
{
    _Entry["currency"] = m_CurrencyData ? nlohmann::json(m_CurrencyData->m_SaveKey) : nullptr;
    _Entry["level"] = GetLevel();
    _Entry["unlocked"] = m_IsUnlocked;
    _Entry["stock"] = m_Count;
    _Entry["capacity"] = m_MaxCapacity;
}
