/*
 * Draws one upgrade's state and turns a click into either a paid upgrade or a rewarded video. Init
 * binds the upgrade, and Refresh then reads its level and the wallet to choose between the
 * buyable, video and maximum looks. The choice is kept in m_IsRV, which OnClick follows, so a
 * click does what the button last showed. Both routes end in DeskManager::Upgrade and rebuild the
 * price lines.
 */
#include "ui/UpgradeButton.h"

#include "bonus/AdManager.h"
#include "economy/CurrencyData.h"
#include "economy/CurrencyLine.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "ui/LineStack.h"
#include "upgrades/DeskManager.h"
#include "upgrades/UpgradeData.h"

REGISTER_COMPONENT(UpgradeButton);

using namespace Engine;

namespace
{
void SetText(const Ref<UI::Text>& _Text, const std::string& _Value)
{
    if (UI::Text* text = _Text.Get())
        text->SetText(_Value);
}

void Activate(const Ref<GameObject>& _Object, bool _Active)
{
    if (GameObject* object = _Object.Get())
        object->SetActive(_Active);
}
} // namespace

void UpgradeButton::Reflect(Reflector& _R)
{
    _R.Field("m_Icon", m_Icon);
    _R.Field("m_LabelText", m_LabelText);
    _R.Field("m_LevelText", m_LevelText);
    _R.Field("m_CurrentValueText", m_CurrentValueText);
    _R.Field("m_NewValueText", m_NewValueText);
    _R.Field("m_NeedsContainerTr", m_NeedsContainerTr);
    _R.Field("m_NeedLinePrefab", m_NeedLinePrefab);
    _R.Field("m_Button", m_Button);
    _R.Field("m_ButtonImage", m_ButtonImage);
    _R.Field("m_RVContainer", m_RVContainer);
    _R.Field("m_BuyableSprite", m_BuyableSprite);
    _R.Field("m_RVSprite", m_RVSprite);
    _R.Field("m_UpgradeArrow", m_UpgradeArrow);
}

void UpgradeButton::Awake()
{
    EnableArrow(false);
    if (UI::Button* button = m_Button.Get())
        m_ClickSubscription = button->onClick.Subscribe([this] { OnClick(); });
}

void UpgradeButton::Init(const UpgradeData* _UpgradeData)
{
    m_Data = _UpgradeData;
    // A null upgrade leaves the button unbound: Refresh and OnClick return early, and RefreshLines
    // only clears old lines.
    if (!m_Data)
        return;
    if (UI::Image* icon = m_Icon.Get())
        icon->SetSprite(m_Data->m_Icon);
    SetText(m_LabelText, m_Data->m_Label);
    // `click Buy<key>` finds this button.
    if (UI::Button* button = m_Button.Get())
        button->GetGameObject()->SetName("Buy" + m_Data->m_SaveKey);
    Refresh(false);
}

void UpgradeButton::Refresh(bool _ArrowEnabled)
{
    if (!m_Data)
        return;
    const bool max = m_Data->IsMax();
    SetText(m_LevelText, m_Data->GetLevelText());
    SetText(m_CurrentValueText, m_Data->GetCurrentValueFormated());
    // At the maximum there is no next value to ask for, so the text is blanked.
    SetText(m_NewValueText, max ? "" : m_Data->GetNextValueFormated());
    DeskManager* desk = DeskManager::Instance();
    // True only when a next level exists and its price is not covered. Without a desk the check
    // gets a null wallet. The flag stays as it is until the next Refresh, even if the carried
    // amounts change.
    m_IsRV = !max && !m_Data->CanUpgrade(desk ? desk->GetWallet() : nullptr);
    Activate(m_RVContainer, m_IsRV);
    // At the maximum the sprite is left as it was, since neither look applies.
    if (UI::Image* image = m_ButtonImage.Get(); image && !max)
        image->SetSprite(m_IsRV ? m_RVSprite : m_BuyableSprite);
    if (UI::UIRect* needs = m_NeedsContainerTr.Get())
        needs->GetGameObject()->SetActive(!max);
    if (UI::Button* button = m_Button.Get())
        button->SetInteractable(!max);
    EnableArrow(_ArrowEnabled);
    RefreshLines();
}

void UpgradeButton::EnableArrow(bool _Enabled)
{
    Activate(m_UpgradeArrow, _Enabled);
}

void UpgradeButton::OnClick()
{
    DeskManager* desk = DeskManager::Instance();
    if (!m_Data || !desk)
        return;
    if (!m_IsRV)
    {
        // The desk checks the price again before spending, so a buyable look that has gone stale
        // cannot give a free level.
        desk->Upgrade(m_Data, true);
        RefreshLines();
        return;
    }
    AdManager* ads = AdManager::Instance();
    if (!ads)
        return;
    // A watched video pays even when the desk rebuilt its buttons meanwhile (a tutorial step): the
    // level goes to the table, through the desk, which lives as long as the scene.
    const UpgradeData* upgrade = m_Data;
    // The reward may arrive after this button is gone, so the callback holds references that it
    // checks instead of using this. The upgrade pointer is copied out because m_Data could not be
    // read from a destroyed button.
    Ref<UpgradeButton> self(this);
    ads->ShowRV(
        c_RVPrefix + upgrade->m_SaveKey,
        [desk = Ref<DeskManager>(desk), upgrade, self]
        {
            // The level is given first and without spending. Refreshing the lines comes second and
            // is skipped if the button no longer exists.
            if (DeskManager* owner = desk.Get())
                owner->Upgrade(upgrade, false);
            if (UpgradeButton* button = self.Get())
                button->RefreshLines();
        },
        {}, Ref<Component>(desk));
}

void UpgradeButton::RefreshLines()
{
    // Old lines go before any early return below, so reaching the maximum also removes the last
    // price.
    for (const Ref<CurrencyLine>& line : m_Lines)
        if (CurrencyLine* existing = line.Get())
            Destroy(existing->GetGameObject());
    m_Lines.clear();
    UI::UIRect* container = m_NeedsContainerTr.Get();
    if (!m_Data || m_Data->IsMax() || !container || !m_NeedLinePrefab)
        return;
    for (const UpgradeNeed& need : m_Data->GetNextNeeds())
    {
        GameObject* object = Instantiate(m_NeedLinePrefab, container->GetGameObject());
        // The component may sit on a child of the prefab, so the whole created object is searched.
        CurrencyLine* line = object ? object->GetComponentInChildren<CurrencyLine>(true) : nullptr;
        if (!line)
        {
            Log::Error("[UpgradeButton] " + m_NeedLinePrefab.GetPath() + " has no CurrencyLine");
            // The object is not in m_Lines yet, so the next rebuild would not find it; it has to
            // be destroyed here.
            if (object)
                Destroy(object);
            return;
        }
        if (need.m_Data)
            line->SetIcon(need.m_Data->m_Icon);
        line->SetCount(need.m_Amount);
        m_Lines.push_back(line);
    }
    // Spacing is applied once, after the last line has been added to the container.
    StackLines(container, c_NeedLineSpacing);
}
