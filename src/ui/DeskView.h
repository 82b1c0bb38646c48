// DeskView: the desk screen, with two tabs. Upgrades: one UpgradeButton per upgrade the desk manager
// registers, buying levels for carried currency or for a rewarded video. Shop: one ShopLine per
// sellable currency the carried stack registers, shown while some of it is carried, selling all of it
// for m_MoneyData at the currency's selling price; the money flies in from the sell button and is
// credited as it lands.
//
// At the desk itself both tabs are offered and the upgrades open; from the HUD's desk button only the
// shop opens. While the screen shows, the HUD's currency lines are hidden. However the screen closes
// (its close buttons, or anything hiding it), the astronaut leaves the desk and is free again.
//
// Selling takes exactly the amount sold out of the stack, whatever the currency's flags: a sellable
// currency that is not losable is paid for and gone, never paid for and kept.
#pragma once

#include "goals/GoalLinks.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "player/StackLinks.h"
#include "ui/View.h"
#include "upgrades/DeskManager.h"

#include <glm/glm.hpp>

#include <vector>

class CurrencyData;
class ShopLine;
class UpgradeButton;
class UpgradeData;

class DeskView : public View<DeskView>, public IDeskView, public IStackShop, public IGoalDeskView
{
public:
    enum class Tab
    {
        SHOP,
        UPGRADE
    };
    static constexpr float c_LineSpacing = 18.f; // canvas units between stacked lines and buttons

    // Authored.
    const CurrencyData* m_MoneyData = nullptr;
    glm::vec4 m_SelectedPanelColor{1.f};
    glm::vec4 m_UnselectedPanelColor{0.5f, 0.5f, 0.5f, 1.f};
    Engine::Ref<Engine::GameObject> m_ShopPanel;
    Engine::Ref<Engine::UI::Button> m_ShopButton; // the tab
    Engine::Ref<Engine::UI::Image> m_ShopButtonImage;
    Engine::Ref<Engine::UI::UIRect> m_ShopContainerTr;
    Engine::TemplateRef m_ShopLinePrefab;
    Engine::Ref<Engine::UI::Button> m_ShopCloseButton;
    Engine::Ref<Engine::UI::Button> m_ShopSellEverythingButton;
    Engine::Ref<Engine::GameObject> m_SellArrow;
    Engine::Ref<Engine::GameObject> m_NoResourceGo; // shown while nothing can be sold
    Engine::Ref<Engine::GameObject> m_UpgradePanel;
    Engine::Ref<Engine::UI::Button> m_UpgradeButton; // the tab
    Engine::Ref<Engine::UI::Image> m_UpgradeButtonImage;
    Engine::Ref<Engine::UI::UIRect> m_UpgradeContainerTr;
    Engine::TemplateRef m_UpgradeButtonPrefab;
    Engine::Ref<Engine::UI::Button> m_UpgradeCloseButton;

    // --- The desk (IDeskView) -------------------------------------------------------------------
    void Show(bool _FromUI) override;
    void Hide() override;
    void RegisterUpgrade(const UpgradeData* _UpgradeData) override;
    void ClearUpgrades() override;
    void RefreshUpgrades() override;

    // --- The carried stack (IStackShop) ---------------------------------------------------------
    void RegisterShopLine(const CurrencyData* _CurrencyData, int _Amount) override;
    // The line shows only while enabled.
    void RefreshShopLine(const CurrencyData* _CurrencyData, bool _Enabled, int _Amount) override;

    // --- Buttons ----------------------------------------------------------------------------------
    void OnShopButton();
    void OnUpgradeButton();
    void OnCloseButton();
    // Sells every carried piece of the currency; nothing is carried: nothing is paid.
    void SellCurrency(const CurrencyData* _CurrencyData);
    void SellEverything();

    // --- Goal steps -------------------------------------------------------------------------------
    void EnableUpgradeArrow(bool _Enabled, const UpgradeData* _UpgradeData) override;
    void EnableSellArrow(bool _Enabled) override;

    // --- For tests and the state dump -------------------------------------------------------------
    Tab GetTab() const { return m_Tab; }
    bool IsOpenedFromUI() const { return m_OpenedFromUI; }
    std::vector<UpgradeButton*> GetUpgradeButtons() const;
    ShopLine* GetShopLine(const CurrencyData* _CurrencyData) const;

    void Reflect(Engine::Reflector& _R) override;

protected:
    void Init() override;
    void Start() override;

private:
    // The desk opens only through Show(_FromUI), which sets its tabs up first.
    using View::Show;

    void SelectTab(Tab _Tab);
    int IndexOf(const CurrencyData* _CurrencyData) const;

    std::vector<Engine::Ref<UpgradeButton>> m_UpgradeButtons;
    // One entry each per registered sellable currency.
    std::vector<const CurrencyData*> m_ShopCurrencyTypes;
    std::vector<bool> m_ShopLineEnabled;
    std::vector<Engine::Ref<ShopLine>> m_ShopLines;
    bool m_OpenedFromUI = false;
    bool m_UpgradeArrowEnabled = false;
    const UpgradeData* m_CurrentUpgradeData = nullptr;
    Tab m_Tab = Tab::UPGRADE;
    Engine::Subscription m_CurrencySubscription;
};
