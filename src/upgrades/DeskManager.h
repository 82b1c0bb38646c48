// DeskManager: the upgrade desk — opens and closes the desk screen, applies purchases and tells the
// astronaut the upgrade values. On creation it loads every UpgradeData of the content folder
// assets/Upgrades, listed by m_Order (equal orders by file name), and on start gives the desk screen
// one button per upgrade. When play starts it raises onUpgrade once per upgrade with its saved level,
// so the astronaut's values come only from the tables.
//
// The desk screen is found in the scene on creation; without one the desk cannot be opened, since
// nothing could close it again. Prices are paid from the carried stack, found in the scene when first
// needed.
#pragma once

#include "frame/GamePhase.h"
#include "frame/SingletonMB.h"
#include "platform/core/Event.h"
#include "upgrades/UpgradeLinks.h"

#include <vector>

class UpgradeData;

// The desk screen above the desk: shown from the HUD's desk button (_FromUI) or at the desk itself.
// Its close buttons go back through the astronaut (Player::EnableDesk(false, ...)).
class IDeskView
{
public:
    virtual ~IDeskView() = default;
    virtual void Show(bool _FromUI) = 0;
    virtual void Hide() = 0;
    // One button per registered upgrade, in registration order.
    virtual void RegisterUpgrade(const UpgradeData* _UpgradeData) = 0;
    virtual void ClearUpgrades() = 0;
    // The buttons follow the levels and what the astronaut carries.
    virtual void RefreshUpgrades() = 0;
};

class DeskManager : public SingletonMB<DeskManager>
{
public:
    // (_UpgradeData, _Level, _Value, _IsInit): _IsInit for the saved values applied when play starts.
    Engine::Event<const UpgradeData*, int, float, bool> onUpgrade;

    // Every upgrade below its maximum whose price is not carried is suggested as a rewarded video (by
    // its key); unless opened from the HUD, the upgrade buttons are brought up to date first.
    void ShowView(bool _FromUI);
    void HideView();
    // The desk screen's buttons: every upgrade, or only _UpgradeData (a tutorial step shows one and
    // calls InitUpgrades again when it ends).
    void InitUpgrades();
    void FilterUpgrade(const UpgradeData* _UpgradeData);
    void RefreshUpgrades();
    bool HasView() const { return bool(m_DeskView); }

    const std::vector<const UpgradeData*>& GetUpgrades() const { return m_Upgrades; }
    // Raises the upgrade one level and tells the astronaut. With _Spend the price is paid from the
    // carried stack, and nothing happens when it is not carried (without _Spend the level is a gift,
    // a rewarded video's). Nothing happens at the maximum. True when the level rose; the desk
    // screen's buttons follow.
    bool Upgrade(const UpgradeData* _UpgradeData, bool _Spend);
    // The carried stack prices are paid from; null when the scene has none.
    IUpgradeWallet* GetWallet();

    void Awake() override;
    void Start() override;

private:
    void LoadUpgrades();
    void OnGamePhaseChanged(GamePhase _NewPhase);

    std::vector<const UpgradeData*> m_Upgrades;
    Engine::Ref<IDeskView> m_DeskView;
    Engine::Ref<IUpgradeWallet> m_Wallet;
    Engine::Subscription m_PhaseSubscription;
};
