/*
 * Loads the upgrade tables, hands them to the desk screen and carries out upgrades, whether paid
 * or given. Awake finds the screen, loads the list and subscribes to phase changes; Start then
 * registers the buttons. Upgrade pays, raises the level, raises onUpgrade, reports to the tracker
 * and refreshes the screen, in that order. Without a desk screen the view calls do nothing, but
 * upgrades still work.
 */
#include "upgrades/DeskManager.h"

#include "frame/FSMManager.h"
#include "platform/app/StateDump.h"
#include "platform/content/Content.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "services/TrackerManager.h"
#include "upgrades/UpgradeData.h"

#include <algorithm>
#include <filesystem>

REGISTER_COMPONENT(DeskManager);

void DeskManager::Awake()
{
    m_DeskView = Engine::FindObjectOfType<IDeskView>();
    LoadUpgrades();
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase, GamePhase _New)
                                                                   { OnGamePhaseChanged(_New); });
}

// Every screen is awake by now: the desk screen takes its buttons.
void DeskManager::Start()
{
    InitUpgrades();
}

void DeskManager::InitUpgrades()
{
    IDeskView* view = m_DeskView.Get();
    if (!view)
        return;
    // Registering only adds buttons, so the old ones are cleared first; otherwise a second call
    // would list each upgrade twice.
    view->ClearUpgrades();
    for (const UpgradeData* upgrade : m_Upgrades)
        view->RegisterUpgrade(upgrade);
}

void DeskManager::FilterUpgrade(const UpgradeData* _UpgradeData)
{
    IDeskView* view = m_DeskView.Get();
    if (!view || !_UpgradeData)
        return;
    view->ClearUpgrades();
    view->RegisterUpgrade(_UpgradeData);
}

void DeskManager::RefreshUpgrades()
{
    if (IDeskView* view = m_DeskView.Get())
        view->RefreshUpgrades();
}

void DeskManager::LoadUpgrades()
{
    std::error_code error;
    // The overload with an error code reports a failed lookup as false instead of throwing, so it
    // ends in the warning below.
    if (!std::filesystem::is_directory(Engine::Content::Root() / "assets" / UpgradeData::c_UpgradesFolder,
                                       error))
    {
        Engine::Log::Warning(std::string("[DeskManager] no folder assets/") + UpgradeData::c_UpgradesFolder +
                             " in the content: the astronaut keeps its own values");
        // m_Upgrades stays empty, and the loops over it simply do nothing.
        return;
    }
    // A broken upgrade asset stops the loading with its message. The folder comes by file name, and
    // the sort keeps that order among equal orders, so the desk lists the same way every run.
    m_Upgrades = Engine::Content::LoadFolder<UpgradeData>(UpgradeData::c_UpgradesFolder);
    // For example, files A, B and C with orders 2, 1 and 1 are listed as B, C, A.
    std::stable_sort(m_Upgrades.begin(), m_Upgrades.end(),
                     [](const UpgradeData* _A, const UpgradeData* _B) { return _A->m_Order < _B->m_Order; });
}

void DeskManager::OnGamePhaseChanged(GamePhase _NewPhase)
{
    if (_NewPhase != GamePhase::GAME)
        return;
    // The last argument marks these as starting values, so listeners can tell them from a
    // purchase. This runs each time the phase becomes GAME.
    for (const UpgradeData* upgrade : m_Upgrades)
        onUpgrade.Invoke(upgrade, upgrade->GetLevel(), upgrade->GetValue(), true);
    RefreshUpgrades();
}

bool DeskManager::Upgrade(const UpgradeData* _UpgradeData, bool _Spend)
{
    if (!_UpgradeData || _UpgradeData->IsMax())
        return false;
    if (_Spend)
    {
        IUpgradeWallet* wallet = GetWallet();
        // The whole price is checked before any of it is spent, so a refusal leaves both the
        // wallet and the level untouched.
        if (!_UpgradeData->CanUpgrade(wallet))
            return false;
        // Payment must come before the level rises, because the price belongs to the next level
        // and would change with it.
        _UpgradeData->SpendCurrencyNeeds(wallet);
    }
    _UpgradeData->Upgrade();
    // Raised after the level has changed, so listeners get the new level and its value.
    onUpgrade.Invoke(_UpgradeData, _UpgradeData->GetLevel(), _UpgradeData->GetValue(), false);
    // The suffix tells paid levels from gifts: a key "Speed" gives "Upgrade:Speed:Currency" or
    // "Upgrade:Speed:RV". The number sent is the level just reached.
    if (TrackerManager* tracker = TrackerManager::Instance())
        tracker->SendDesignEvent("Upgrade:" + _UpgradeData->m_SaveKey + (_Spend ? ":Currency" : ":RV"),
                                 float(_UpgradeData->GetLevel()));
    RefreshUpgrades();
    return true;
}

IUpgradeWallet* DeskManager::GetWallet()
{
    // The result is kept after the first success. While none is found, each call searches the
    // scene again, so callers must be ready for null.
    if (!m_Wallet)
        m_Wallet = Engine::FindObjectOfType<IUpgradeWallet>();
    return m_Wallet.Get();
}

void DeskManager::ShowView(bool _FromUI)
{
    IDeskView* view = m_DeskView.Get();
    if (!view)
        return;
    if (TrackerManager* tracker = TrackerManager::Instance())
    {
        const IUpgradeWallet* wallet = GetWallet();
        // Upgrades at their maximum are skipped, as a video could not raise them.
        for (const UpgradeData* upgrade : m_Upgrades)
            if (!upgrade->IsMax() && !upgrade->CanUpgrade(wallet))
                tracker->SuggestRV(upgrade->m_SaveKey);
    }
    // Refreshed before showing, so the screen does not open with outdated prices or looks.
    if (!_FromUI)
        view->RefreshUpgrades();
    view->Show(_FromUI);
}

void DeskManager::HideView()
{
    if (IDeskView* view = m_DeskView.Get())
        view->Hide();
}

REGISTER_STATE_SECTION(upgrades,
                       [](nlohmann::json& _Dump)
                       {
                           // Keyed by save key, so two upgrades sharing a key would share one
                           // entry.
                           nlohmann::json levels = nlohmann::json::object();
                           if (const DeskManager* desk = DeskManager::Instance())
                               for (const UpgradeData* upgrade : desk->GetUpgrades())
                                   levels[upgrade->m_SaveKey] = upgrade->GetLevel();
                           _Dump["upgrades"] = levels;
                       });
