/*
 * Turns calls from the game into changes on the HUD's widgets. Init() reads the resting scales and
 * connects the buttons and the camera's zoom event. Currency and bonus lines are made on
 * registration, found again by key in m_Currencies and m_Bonuses, and restacked when lines come,
 * go or change visibility. The bag alert, the worker pulse and the progress bar run as sequences
 * that tween through ShowBagAlert(), ShowWorkerPulse() and SetProgression(), and OnDisable()
 * returns the two alerts to rest. Widget handles are resolved at each use, and one that yields
 * null is skipped.
 */
#include "ui/ProgressionView.h"

#include "bonus/RVBonusData.h"
#include "camera/MainCamera.h"
#include "camera/Pulse.h"
#include "economy/CurrencyData.h"
#include "economy/CurrencyLine.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "player/Player.h"
#include "player/input/VisualJoystick.h"
#include "ui/BonusLine.h"
#include "ui/LineStack.h"
#include "upgrades/DeskManager.h"

#include <string>

REGISTER_COMPONENT(ProgressionView);

using namespace Engine;

namespace
{
// Overload resolution prefers this non-template version for a Ref<GameObject>; handles to
// components go to the template below.
void Activate(const Ref<GameObject>& _Object, bool _Active)
{
    if (GameObject* object = _Object.Get())
        object->SetActive(_Active);
}

// Switches the whole object that holds the component, so anything else on that object goes with
// it.
template <class T> void Activate(const Ref<T>& _Component, bool _Active)
{
    if (T* component = _Component.Get())
        component->GetGameObject()->SetActive(_Active);
}

glm::vec3 LocalScale(const Ref<UI::UIRect>& _Rect)
{
    const UI::UIRect* rect = _Rect.Get();
    // A missing rect reads as scale 1, which stays neutral when a pulse factor is multiplied in.
    return rect ? rect->GetGameObject()->GetLocalScale() : glm::vec3(1.f);
}

void SetLocalScale(const Ref<UI::UIRect>& _Rect, const glm::vec3& _Scale)
{
    if (UI::UIRect* rect = _Rect.Get())
        rect->GetGameObject()->SetLocalScale(_Scale);
}

void SetColour(const Ref<UI::Text>& _Text, const glm::vec4& _Colour)
{
    if (UI::Text* text = _Text.Get())
        text->SetColour(_Colour);
}

void SetText(const Ref<UI::Text>& _Text, const std::string& _Value)
{
    if (UI::Text* text = _Text.Get())
        text->SetText(_Value);
}

std::string Ratio(int _Count, int _Total)
{
    return std::to_string(_Count) + "/" + std::to_string(_Total);
}

// A line made from a template inside a container, or null (logged) when the template has none.
template <class T>
T* MakeLine(const TemplateRef& _Prefab, const Ref<UI::UIRect>& _Container, const char* _What)
{
    UI::UIRect* container = _Container.Get();
    // An unset template or container returns null without a log entry; only a template that yields
    // no T is reported.
    if (!_Prefab || !container)
        return nullptr;
    GameObject* line = Instantiate(_Prefab, container->GetGameObject());
    T* component = line ? line->GetComponentInChildren<T>(true) : nullptr;
    if (!component)
    {
        Log::Error("[ProgressionView] " + _Prefab.GetPath() + " has no " + _What);
        // The instance is already in the container, so one without the wanted component has to be
        // removed or it would stay there as a stray line.
        if (line)
            Destroy(line);
    }
    return component;
}
} // namespace

void ProgressionView::Reflect(Reflector& _R)
{
    View::Reflect(_R);
    _R.Field("m_Joystick", m_Joystick);
    _R.Field("m_TutoArrowDeskButton", m_TutoArrowDeskButton);
    _R.Field("m_TutoArrowZoomButton", m_TutoArrowZoomButton);
    _R.Field("m_BagContainer", m_BagContainer);
    _R.Field("m_BagCounterText", m_BagCounterText);
    _R.Field("m_BagInfiniteIcon", m_BagInfiniteIcon);
    _R.Field("m_BagMaxBadge", m_BagMaxBadge);
    _R.Field("m_ProgressBarFill", m_ProgressBarFill);
    _R.Field("m_ProgressBarText", m_ProgressBarText);
    _R.Field("m_ProgressBarDuration", m_ProgressBarDuration);
    _R.Field("m_ProgressBarCurve", m_ProgressBarCurve);
    _R.Field("m_MoneyLine", m_MoneyLine);
    _R.Field("m_CurrencyLinePrefab", m_CurrencyLinePrefab);
    _R.Field("m_CurrencyContainer", m_CurrencyContainer);
    _R.Field("m_BonusLinePrefab", m_BonusLinePrefab);
    _R.Field("m_BonusContainer", m_BonusContainer);
    _R.Field("m_WorkerCountContainer", m_WorkerCountContainer);
    _R.Field("m_WorkerCountTextTr", m_WorkerCountTextTr);
    _R.Field("m_WorkerCountText", m_WorkerCountText);
    _R.Field("m_ButtonContainer", m_ButtonContainer);
    _R.Field("m_ZoomButton", m_ZoomButton);
    _R.Field("m_ZoomButtonImage", m_ZoomButtonImage);
    _R.Field("m_ZoomPlusIcon", m_ZoomPlusIcon);
    _R.Field("m_ZoomMinusIcon", m_ZoomMinusIcon);
    _R.Field("m_DeskButton", m_DeskButton);
    _R.Field("m_BaseColor", m_BaseColor);
    _R.Field("m_AlertColor", m_AlertColor);
    _R.Field("m_AlertDuration", m_AlertDuration);
    _R.Field("m_AlertScaleFactor", m_AlertScaleFactor);
    _R.Field("m_AlertCurve", m_AlertCurve);
}

void ProgressionView::Init()
{
    View::Init();
    m_MainCamera = MainCamera::Instance();
    // The pulses multiply these resting scales. Reading them in the middle of a pulse would make
    // the enlarged size the new normal.
    m_BagContainerTrScale = LocalScale(m_BagContainer);
    m_WorkerCountTextTrScale = LocalScale(m_WorkerCountTextTr);
    Activate(m_TutoArrowDeskButton, false);
    Activate(m_TutoArrowZoomButton, false);
    // Sets the icon for the zoomed status before subscribing, because the event only reports later
    // changes.
    OnZoomStatusChanged(true);
    if (MainCamera* camera = m_MainCamera.Get())
        m_ZoomSubscription =
            camera->onZoomStatusChanged.Subscribe([this](bool _Status) { OnZoomStatusChanged(_Status); });
    OnClick(m_ZoomButton, [this] { OnZoomButton(); });
    // m_DeskButton is a rect, which the bag alert scales; the clickable button is a component
    // beside it on the same object.
    if (UI::UIRect* desk = m_DeskButton.Get())
        OnClick(desk->GetComponent<UI::Button>(), [this] { OnDeskButton(); });
}

void ProgressionView::Show()
{
    // Checked again on each Show(), so the button follows whether the desk manager has a view at
    // that moment. Without a manager it is hidden.
    const DeskManager* desk = DeskManager::Instance();
    Activate(m_DeskButton, desk && desk->HasView());
    View::Show();
}

// --- Currencies ------------------------------------------------------------------------------------

void ProgressionView::RegisterMoney(const CurrencyData* _CurrencyData)
{
    if (CurrencyLine* line = m_MoneyLine.Get(); line && _CurrencyData)
        line->SetIcon(_CurrencyData->m_Icon);
}

void ProgressionView::SetMoney(int _Value)
{
    if (CurrencyLine* line = m_MoneyLine.Get())
        line->SetCount(_Value);
}

void ProgressionView::RegisterCurrency(const CurrencyData* _CurrencyData)
{
    if (!_CurrencyData)
        return;
    // A second line under the same name would replace the first in the map and leave it on screen
    // with nothing to update it.
    if (m_Currencies.count(_CurrencyData->GetName()))
    {
        Log::Warning("[ProgressionView] the currency " + _CurrencyData->GetName() + " has a line already");
        return;
    }
    CurrencyLine* line = MakeLine<CurrencyLine>(m_CurrencyLinePrefab, m_CurrencyContainer, "CurrencyLine");
    if (!line)
        return;
    line->SetIcon(_CurrencyData->m_Icon);
    // SetCurrency() looks lines up by this same name, so its callers must pass exactly what
    // GetName() returns here.
    m_Currencies[_CurrencyData->GetName()] = {_CurrencyData, line};
    StackLines(m_CurrencyContainer.Get(), c_LineSpacing);
}

void ProgressionView::SetCurrency(const std::string& _Name, int _Value)
{
    CurrencyLine* line = GetCurrencyLine(_Name);
    // Covers both a name that was never registered and a line whose handle no longer resolves.
    if (!line)
        return;
    line->GetGameObject()->SetActive(_Value > 0);
    line->SetCount(_Value);
    // The count may have shown or hidden this line, so the stack is laid out after that change.
    StackLines(m_CurrencyContainer.Get(), c_LineSpacing);
}

void ProgressionView::EnableCurrencyContainer(bool _Enable)
{
    // Switches the container only; the lines inside keep their own active state, set by
    // SetCurrency().
    Activate(m_CurrencyContainer, _Enable);
}

CurrencyLine* ProgressionView::GetCurrencyLine(const std::string& _Name) const
{
    auto it = m_Currencies.find(_Name);
    return it == m_Currencies.end() ? nullptr : it->second.m_Line.Get();
}

// --- Bag -------------------------------------------------------------------------------------------

void ProgressionView::SetBagCounter(int _Count, int _Capacity, bool _IsInfinite)
{
    Activate(m_BagInfiniteIcon, _IsInfinite);
    Activate(m_BagCounterText, !_IsInfinite);
    // Written in the unlimited case too, where the text object is merely hidden.
    SetText(m_BagCounterText, Ratio(_Count, _Capacity));
    // 20 of 20 shows the badge, and so does 21 of 20. A capacity of 0 reads "0/0" without the
    // badge, although the count has reached it.
    Activate(m_BagMaxBadge, !_IsInfinite && _Capacity > 0 && _Count >= _Capacity);
}

void ProgressionView::PlayBagFullAlert()
{
    // One alert at a time: a second would read the desk button's scale while the first has it
    // enlarged. An inactive view drops the request instead of keeping it for later.
    if (m_IsPlayingBagAlert || !IsActiveAndEnabled())
        return;
    StartSequence(BagFullAlert());
}

Sequence ProgressionView::BagFullAlert()
{
    m_IsPlayingBagAlert = true;
    // Taken at each start, unlike the bag's scale from Init(), so the pulse builds on whatever
    // size the button has now.
    m_DeskButtonScale = LocalScale(m_DeskButton);
    // Each pass waits for its tween to end before the next begins, so with the default 0.35 s the
    // alert lasts about 1.05 s.
    for (int pulse = 0; pulse < 3; ++pulse)
        co_await Tween(m_AlertDuration,
                       [this](float _T) { ShowBagAlert(Clamp01(m_AlertCurve.Evaluate(_T))); });
    // Sets the resting look explicitly instead of relying on the curve to end at 0.
    ShowBagAlert(0.f);
    m_IsPlayingBagAlert = false;
}

void ProgressionView::ShowBagAlert(float _Alert)
{
    SetColour(m_BagCounterText, glm::mix(m_BaseColor, m_AlertColor, _Alert));
    // One factor drives both objects: an alert of 0.5 with the default 1.25 gives 1.125 times each
    // resting scale.
    const float factor = Lerp(1.f, m_AlertScaleFactor, _Alert);
    SetLocalScale(m_BagContainer, m_BagContainerTrScale * factor);
    SetLocalScale(m_DeskButton, m_DeskButtonScale * factor);
}

// Deactivation ends the pulses: leave nothing enlarged or tinted.
void ProgressionView::OnDisable()
{
    View::OnDisable();
    // m_DeskButtonScale holds a real reading only once an alert has started. Running this without
    // the check could overwrite the button's scale with the default of 1.
    if (m_IsPlayingBagAlert)
        ShowBagAlert(0.f);
    // The ended sequence never reaches its own reset, and a flag left set would make
    // PlayBagFullAlert() refuse every later call.
    m_IsPlayingBagAlert = false;
    // A handle that is not null marks a pulse still under way, as WorkerPulse() clears it when it
    // finishes.
    if (!m_WorkerPulse.IsNull())
        ShowWorkerPulse(m_BaseColor, 0.f);
    m_WorkerPulse = {};
}

// --- Bonuses ---------------------------------------------------------------------------------------

void ProgressionView::RegisterBonus(const RVBonusData* _BonusData)
{
    // A key that already has a line is ignored without a warning, and the existing line keeps its
    // fill.
    if (!_BonusData || m_Bonuses.count(_BonusData->m_BonusKey))
        return;
    BonusLine* line = MakeLine<BonusLine>(m_BonusLinePrefab, m_BonusContainer, "BonusLine");
    if (!line)
        return;
    line->Init(_BonusData);
    // A new bonus starts full; SetBonusFill() changes it from then on.
    line->SetFill(1.f);
    m_Bonuses[_BonusData->m_BonusKey] = {_BonusData, line};
    StackLines(m_BonusContainer.Get(), c_LineSpacing);
}

void ProgressionView::UnregisterBonus(const RVBonusData* _BonusData)
{
    if (!_BonusData)
        return;
    auto it = m_Bonuses.find(_BonusData->m_BonusKey);
    if (it == m_Bonuses.end())
        return;
    // The line may already be gone, but the map entry is erased either way, so the key can be
    // registered again.
    if (BonusLine* line = it->second.m_Line.Get())
        Destroy(line->GetGameObject());
    m_Bonuses.erase(it);
    StackLines(m_BonusContainer.Get(), c_LineSpacing);
}

void ProgressionView::SetBonusFill(const RVBonusData* _BonusData, float _Percent)
{
    // Null data and an unknown key both end as a null line, so a late update for a removed bonus
    // does nothing.
    if (BonusLine* line = _BonusData ? GetBonusLine(_BonusData->m_BonusKey) : nullptr)
        line->SetFill(_Percent);
}

BonusLine* ProgressionView::GetBonusLine(const std::string& _BonusKey) const
{
    auto it = m_Bonuses.find(_BonusKey);
    return it == m_Bonuses.end() ? nullptr : it->second.m_Line.Get();
}

// --- Workers and progress --------------------------------------------------------------------------

void ProgressionView::EnableWorkerCounter(bool _Enable)
{
    Activate(m_WorkerCountContainer, _Enable);
}

void ProgressionView::SetWorkerCount(int _Count, int _Total)
{
    SetText(m_WorkerCountText, Ratio(_Count, _Total));
}

void ProgressionView::PlayWorkerPulse(const glm::vec4& _Color)
{
    // A new pulse replaces the running one, unlike the bag alert, which ignores the newcomer. Two
    // at once would write different colours to the same text.
    StopSequence(m_WorkerPulse);
    if (IsActiveAndEnabled())
        m_WorkerPulse = StartSequence(WorkerPulse(_Color));
}

// Takes the colour by value: the sequence goes on after PlayWorkerPulse() has returned, when a
// reference to the caller's colour might no longer be valid.
Sequence ProgressionView::WorkerPulse(glm::vec4 _Color)
{
    co_await Tween(m_AlertDuration,
                   [&](float _T) { ShowWorkerPulse(_Color, Clamp01(m_AlertCurve.Evaluate(_T))); });
    ShowWorkerPulse(m_BaseColor, 0.f);
    m_WorkerPulse = {};
}

void ProgressionView::ShowWorkerPulse(const glm::vec4& _Color, float _Pulse)
{
    // At a pulse of 0 the result is m_BaseColor and the resting scale whatever _Color is, which is
    // how the callers reset the counter.
    SetColour(m_WorkerCountText, glm::mix(m_BaseColor, _Color, _Pulse));
    SetLocalScale(m_WorkerCountTextTr, m_WorkerCountTextTrScale * Lerp(1.f, m_AlertScaleFactor, _Pulse));
}

void ProgressionView::SetProgression(float _Value)
{
    if (UI::Image* fill = m_ProgressBarFill.Get())
        fill->SetFillAmount(_Value);
    // Rounded to the nearest percent, so 0.456 reads "46%". The value is not clamped here; callers
    // keep it within 0 to 1.
    SetText(m_ProgressBarText, std::to_string(RoundToInt(_Value * 100.f)) + "%");
}

void ProgressionView::PlayProgressBar(float _FromValue, float _ToValue)
{
    if (IsActiveAndEnabled())
        StartSequence(ProgressBar(_FromValue, _ToValue));
    else
        SetProgression(_ToValue);
}

Sequence ProgressionView::ProgressBar(float _FromValue, float _ToValue)
{
    // The lambda's references point at this sequence's own parameters, which live on while it
    // waits. From 0.2 to 0.6, a curve value of 0.5 shows 0.4, or "40%".
    co_await Tween(m_ProgressBarDuration, [&](float _T)
                   { SetProgression(Lerp(_FromValue, _ToValue, m_ProgressBarCurve.Evaluate(_T))); });
    // Lands exactly on the target even if the curve does not end at 1.
    SetProgression(_ToValue);
}

// --- Buttons ---------------------------------------------------------------------------------------

void ProgressionView::EnableButtons(bool _Enable)
{
    // Recorded even without a button container, so AreButtonsEnabled() reports the last request.
    m_ButtonsEnabled = _Enable;
    if (UI::FadeGroup* group = m_ButtonContainer.Get())
        group->SetInteractable(_Enable);
}

void ProgressionView::EnableDeskArrow(bool _Enable)
{
    Activate(m_TutoArrowDeskButton, _Enable);
}

void ProgressionView::EnableZoomArrow(bool _Enable)
{
    Activate(m_TutoArrowZoomButton, _Enable);
}

// Leaves the icon alone: it changes when the camera reports the new status through
// OnZoomStatusChanged().
void ProgressionView::OnZoomButton()
{
    if (MainCamera* camera = m_MainCamera.Get())
        camera->ToggleZoom();
}

void ProgressionView::OnZoomStatusChanged(bool _ZoomStatus)
{
    // The icon shows what a press would do next: minus while the status is true, plus while it is
    // false.
    if (UI::Image* icon = m_ZoomButtonImage.Get())
        icon->SetSprite(_ZoomStatus ? m_ZoomMinusIcon : m_ZoomPlusIcon);
}

void ProgressionView::OnDeskButton()
{
    if (Player* player = Player::Instance())
        player->EnableDesk(true, true);
}

glm::vec2 ProgressionView::GetJoystickPosition() const
{
    const CustomPackages::VisualJoystick* joystick = m_Joystick.Get();
    // Without a joystick the position reads as zero, the same as no deflection.
    return joystick ? joystick->GetJoystickPosition() : glm::vec2(0.f);
}
