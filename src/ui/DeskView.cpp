#include "ui/DeskView.h"

#include "economy/CurrencyData.h"
#include "platform/app/StateDump.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "player/Player.h"
#include "player/PlayerStack.h"
#include "ui/LineStack.h"
#include "ui/ProgressionView.h"
#include "ui/ShopLine.h"
#include "ui/UpgradeButton.h"

#include <algorithm>
#include <cstdint>
#include <limits>

REGISTER_COMPONENT(DeskView);

using namespace Engine;

namespace
{
void Activate(const Ref<GameObject>& _Object, bool _Active)
{
    if (GameObject* object = _Object.Get())
        object->SetActive(_Active);
}

void ActivateButton(const Ref<UI::Button>& _Button, bool _Active)
{
    if (UI::Button* button = _Button.Get())
        button->GetGameObject()->SetActive(_Active);
}

void SetColour(const Ref<UI::Image>& _Image, const glm::vec4& _Colour)
{
    if (UI::Image* image = _Image.Get())
        image->SetColour(_Colour);
}

// Count × price without wrapping around.
int SaleValue(int _Count, int _Price)
{
    const int64_t value = int64_t(_Count) * int64_t(_Price);
    return int(std::clamp<int64_t>(value, 0, std::numeric_limits<int>::max()));
}

// An instance of _Prefab under _Container with its T, or null (logged).
template <class T>
T* MakeChild(const TemplateRef& _Prefab, const Ref<UI::UIRect>& _Container, const char* _What)
{
    UI::UIRect* container = _Container.Get();
    if (!_Prefab || !container)
        return nullptr;
    GameObject* object = Instantiate(_Prefab, container->GetGameObject());
    T* component = object ? object->GetComponentInChildren<T>(true) : nullptr;
    if (!component)
    {
        Log::Error("[DeskView] " + _Prefab.GetPath() + " has no " + _What);
        if (object)
            Destroy(object);
    }
    return component;
}
} // namespace

void DeskView::Reflect(Reflector& _R)
{
    View::Reflect(_R);
    _R.Field("m_MoneyData", m_MoneyData);
    _R.Field("m_SelectedPanelColor", m_SelectedPanelColor);
    _R.Field("m_UnselectedPanelColor", m_UnselectedPanelColor);
    _R.Field("m_ShopPanel", m_ShopPanel);
    _R.Field("m_ShopButton", m_ShopButton);
    _R.Field("m_ShopButtonImage", m_ShopButtonImage);
    _R.Field("m_ShopContainerTr", m_ShopContainerTr);
    _R.Field("m_ShopLinePrefab", m_ShopLinePrefab);
    _R.Field("m_ShopCloseButton", m_ShopCloseButton);
    _R.Field("m_ShopSellEverythingButton", m_ShopSellEverythingButton);
    _R.Field("m_SellArrow", m_SellArrow);
    _R.Field("m_NoResourceGo", m_NoResourceGo);
    _R.Field("m_UpgradePanel", m_UpgradePanel);
    _R.Field("m_UpgradeButton", m_UpgradeButton);
    _R.Field("m_UpgradeButtonImage", m_UpgradeButtonImage);
    _R.Field("m_UpgradeContainerTr", m_UpgradeContainerTr);
    _R.Field("m_UpgradeButtonPrefab", m_UpgradeButtonPrefab);
    _R.Field("m_UpgradeCloseButton", m_UpgradeCloseButton);
}

void DeskView::Init()
{
    View::Init();
    if (!m_MoneyData)
        Log::Warning("[DeskView] " + GetGameObject()->GetPath() + ": no m_MoneyData, nothing can be sold");
    OnClick(m_ShopButton, [this] { OnShopButton(); });
    OnClick(m_UpgradeButton, [this] { OnUpgradeButton(); });
    OnClick(m_ShopCloseButton, [this] { OnCloseButton(); });
    OnClick(m_UpgradeCloseButton, [this] { OnCloseButton(); });
    OnClick(m_ShopSellEverythingButton, [this] { SellEverything(); });
    EnableSellArrow(false);
    Activate(m_NoResourceGo, true);
    SelectTab(Tab::UPGRADE);
}

// The astronaut is in the scene by now: the buttons follow what it carries.
void DeskView::Start()
{
    const Player* player = Player::Instance();
    if (PlayerStack* stack = player ? player->m_Stack.Get() : nullptr)
        m_CurrencySubscription = stack->onCurrencyChanged.Subscribe([this] { RefreshUpgrades(); });
}

// --- Showing -------------------------------------------------------------------------------------

void DeskView::Show(bool _FromUI)
{
    View::Show();
    m_OpenedFromUI = _FromUI;
    if (ProgressionView* hud = ProgressionView::Instance())
        hud->EnableCurrencyContainer(false);
    ActivateButton(m_ShopButton, !_FromUI);
    ActivateButton(m_UpgradeButton, !_FromUI);
    if (_FromUI)
        OnShopButton();
    else
        OnUpgradeButton();
}

void DeskView::Hide()
{
    View::Hide();
    if (ProgressionView* hud = ProgressionView::Instance())
        hud->EnableCurrencyContainer(true);
    // Whatever hid the screen, the astronaut must not stay held at a desk nobody can close.
    if (Player* player = Player::Instance(); player && player->IsOnDesk())
        player->EnableDesk(false, m_OpenedFromUI);
}

void DeskView::OnCloseButton()
{
    if (Player* player = Player::Instance())
        player->EnableDesk(false, m_OpenedFromUI);
    Hide();
}

void DeskView::OnShopButton()
{
    SelectTab(Tab::SHOP);
}

void DeskView::OnUpgradeButton()
{
    SelectTab(Tab::UPGRADE);
    RefreshUpgrades();
}

void DeskView::SelectTab(Tab _Tab)
{
    m_Tab = _Tab;
    const bool shop = _Tab == Tab::SHOP;
    SetColour(m_ShopButtonImage, shop ? m_SelectedPanelColor : m_UnselectedPanelColor);
    SetColour(m_UpgradeButtonImage, shop ? m_UnselectedPanelColor : m_SelectedPanelColor);
    Activate(m_ShopPanel, shop);
    Activate(m_UpgradePanel, !shop);
}

// --- Upgrades ------------------------------------------------------------------------------------

void DeskView::RegisterUpgrade(const UpgradeData* _UpgradeData)
{
    UpgradeButton* button =
        MakeChild<UpgradeButton>(m_UpgradeButtonPrefab, m_UpgradeContainerTr, "UpgradeButton");
    if (!button)
        return;
    button->Init(_UpgradeData);
    m_UpgradeButtons.push_back(button);
    StackLines(m_UpgradeContainerTr.Get(), c_LineSpacing);
}

void DeskView::ClearUpgrades()
{
    for (const Ref<UpgradeButton>& ref : m_UpgradeButtons)
        if (UpgradeButton* button = ref.Get())
            Destroy(button->GetGameObject());
    m_UpgradeButtons.clear();
}

void DeskView::RefreshUpgrades()
{
    for (const Ref<UpgradeButton>& ref : m_UpgradeButtons)
        if (UpgradeButton* button = ref.Get())
            button->Refresh(m_UpgradeArrowEnabled && button->GetUpgradeData() == m_CurrentUpgradeData);
}

void DeskView::EnableUpgradeArrow(bool _Enabled, const UpgradeData* _UpgradeData)
{
    m_UpgradeArrowEnabled = _Enabled;
    m_CurrentUpgradeData = _UpgradeData;
    RefreshUpgrades();
}

std::vector<UpgradeButton*> DeskView::GetUpgradeButtons() const
{
    std::vector<UpgradeButton*> buttons;
    for (const Ref<UpgradeButton>& ref : m_UpgradeButtons)
        if (UpgradeButton* button = ref.Get())
            buttons.push_back(button);
    return buttons;
}

// --- Shop ----------------------------------------------------------------------------------------

void DeskView::RegisterShopLine(const CurrencyData* _CurrencyData, int _Amount)
{
    if (!_CurrencyData || IndexOf(_CurrencyData) >= 0)
        return;
    ShopLine* line = MakeChild<ShopLine>(m_ShopLinePrefab, m_ShopContainerTr, "ShopLine");
    if (!line)
        return;
    line->Refresh(_CurrencyData, _Amount, m_MoneyData, SaleValue(_Amount, _CurrencyData->m_SellingPrice));
    // `click Sell<key>` finds the line's button.
    if (UI::Button* sell = line->m_SellButton.Get())
        sell->GetGameObject()->SetName("Sell" + _CurrencyData->m_SaveKey);
    line->GetGameObject()->SetActive(false);
    m_ShopCurrencyTypes.push_back(_CurrencyData);
    m_ShopLineEnabled.push_back(false);
    m_ShopLines.push_back(line);
}

void DeskView::RefreshShopLine(const CurrencyData* _CurrencyData, bool _Enabled, int _Amount)
{
    const int index = IndexOf(_CurrencyData);
    if (index < 0)
        return;
    m_ShopLineEnabled[size_t(index)] = _Enabled;
    if (ShopLine* line = m_ShopLines[size_t(index)].Get())
    {
        line->GetGameObject()->SetActive(_Enabled);
        if (_Enabled)
            line->Refresh(_CurrencyData, _Amount, m_MoneyData,
                          SaleValue(_Amount, _CurrencyData->m_SellingPrice));
    }
    Activate(m_NoResourceGo, std::none_of(m_ShopLineEnabled.begin(), m_ShopLineEnabled.end(),
                                          [](bool _Enabled) { return _Enabled; }));
    StackLines(m_ShopContainerTr.Get(), c_LineSpacing);
}

void DeskView::SellCurrency(const CurrencyData* _CurrencyData)
{
    const int index = IndexOf(_CurrencyData);
    Player* player = Player::Instance();
    if (index < 0 || !player || !m_MoneyData)
        return;
    ShopLine* line = m_ShopLines[size_t(index)].Get();
    const int count = player->GetCurrencyCount(_CurrencyData);
    if (count > 0)
    {
        // Exactly what is sold leaves the stack: clearing it would keep a currency that is not losable.
        player->SpendCurrency(_CurrencyData, count);
        player->GiveCurrency(m_MoneyData, SaleValue(count, _CurrencyData->m_SellingPrice), true, false,
                             line ? line->GetSellButtonPos() : glm::vec3(0.f));
    }
    if (line)
        line->Refresh(_CurrencyData, 0, m_MoneyData, 0);
}

void DeskView::SellEverything()
{
    const std::vector<const CurrencyData*> types = m_ShopCurrencyTypes;
    for (const CurrencyData* type : types)
        SellCurrency(type);
}

void DeskView::EnableSellArrow(bool _Enabled)
{
    Activate(m_SellArrow, _Enabled);
}

ShopLine* DeskView::GetShopLine(const CurrencyData* _CurrencyData) const
{
    const int index = IndexOf(_CurrencyData);
    return index < 0 ? nullptr : m_ShopLines[size_t(index)].Get();
}

int DeskView::IndexOf(const CurrencyData* _CurrencyData) const
{
    auto it = std::find(m_ShopCurrencyTypes.begin(), m_ShopCurrencyTypes.end(), _CurrencyData);
    return it == m_ShopCurrencyTypes.end() ? -1 : int(it - m_ShopCurrencyTypes.begin());
}

// Whether the desk screen shows and which tab is open; null without a desk screen.
REGISTER_STATE_SECTION(desk,
                       [](nlohmann::json& _Dump)
                       {
                           const DeskView* view = DeskView::Instance();
                           _Dump["desk"] = view ? nlohmann::json{{"open", view->IsVisible()},
                                                                 {"tab", view->GetTab() == DeskView::Tab::SHOP
                                                                             ? "shop"
                                                                             : "upgrade"}}
                                                : nlohmann::json();
                       });
