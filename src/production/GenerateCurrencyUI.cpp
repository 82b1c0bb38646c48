/*
 * Fills the panel's icon, amount and back colour when its owner calls in, and runs the rising
 * texts of an upgrade as sequences. Awake records where each text rests, and PlayUpgrade relies on
 * that record to put them back, so it must not run before Awake. Upgrade starts one Rise per text,
 * and both the restart and the end of a rise go through ResetText. Missing icon, amount, back or
 * container references are skipped, so a template may leave them out.
 */
#include "production/GenerateCurrencyUI.h"

#include "economy/CurrencyData.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

REGISTER_COMPONENT(GenerateCurrencyUI);

using namespace Engine;

GenerateCurrencyUI* GenerateCurrencyUI::Create(const TemplateRef& _Template, GameObject* _Owner,
                                               const glm::vec3& _LocalPos, const glm::vec2& _UIOffsets)
{
    return CreatePanel<GenerateCurrencyUI>(_Template, _Owner, _LocalPos, _UIOffsets, "GenerateCurrencyUI");
}

void GenerateCurrencyUI::Reflect(Reflector& _R)
{
    FollowCamera::Reflect(_R);
    _R.Field("m_Container", m_Container);
    _R.Field("m_CurrencyIcon", m_CurrencyIcon);
    _R.Field("m_CurrencyAmount", m_CurrencyAmount);
    _R.Field("m_BackImage", m_BackImage);
    _R.Field("m_UpgradeText", m_UpgradeText);
    _R.Field("m_GoingUpDuration", m_GoingUpDuration);
    _R.Field("m_DelayBetweenText", m_DelayBetweenText);
    _R.Field("m_ScaleFactor", m_ScaleFactor);
    _R.Field("m_ScaleCurve", m_ScaleCurve);
    _R.Field("m_MoveCurve", m_MoveCurve);
    _R.Field("m_NormalColor", m_NormalColor);
    _R.Field("m_GoldenColor", m_GoldenColor);
}

void GenerateCurrencyUI::Awake()
{
    FollowCameraPanel::Awake();
    // One handle per text, sized here because PlayUpgrade and Upgrade index it by text without a
    // bounds check.
    m_RiseSequences.resize(m_UpgradeText.size());
    for (const Ref<GameObject>& text : m_UpgradeText)
    {
        // An empty reference still pushes a zero position, so the rest positions keep the same
        // indices as m_UpgradeText.
        m_TextRestPositions.push_back(text ? text->GetLocalPosition() : glm::vec3(0.f));
        if (text)
            text->SetActive(false);
    }
    SetGolden(false);
}

void GenerateCurrencyUI::InitCurrency(const CurrencyData* _Currency)
{
    if (UI::Image* icon = m_CurrencyIcon.Get(); icon && _Currency)
        icon->SetSprite(_Currency->m_Icon);
}

void GenerateCurrencyUI::SetCurrency(int32_t _Count, int32_t _Capacity)
{
    if (UI::Text* amount = m_CurrencyAmount.Get())
        amount->SetText(std::to_string(_Count) + "/" + std::to_string(_Capacity));
}

void GenerateCurrencyUI::SetEnabled(bool _Enabled)
{
    if (GameObject* container = m_Container.Get())
        container->SetActive(_Enabled);
}

// Reads the container itself rather than a flag kept here; without a container the answer is
// false.
bool GenerateCurrencyUI::IsEnabled() const
{
    const GameObject* container = m_Container.Get();
    return container && container->IsActiveSelf();
}

void GenerateCurrencyUI::SetGolden(bool _Golden)
{
    if (UI::Image* back = m_BackImage.Get())
        back->SetColour(_Golden ? m_GoldenColor : m_NormalColor);
}

void GenerateCurrencyUI::PlayUpgrade()
{
    // A rise cut short would start the next one in mid-air: every text goes back to its place first.
    StopSequence(m_UpgradeSequence);
    // Stopping m_UpgradeSequence only prevents further starts. Rises already under way have their
    // own handles and must be stopped one by one.
    for (size_t i = 0; i < m_UpgradeText.size(); ++i)
    {
        StopSequence(m_RiseSequences[i]);
        ResetText(i);
    }
    m_UpgradeSequence = StartSequence(Upgrade());
}

// Only spaces out the starts: it does not wait for a rise to end. With two texts and a delay of
// 0.15 the second starts at 0.15 s, while the first, lasting 0.8 s, is still going up.
Sequence GenerateCurrencyUI::Upgrade()
{
    for (size_t i = 0; i < m_UpgradeText.size(); ++i)
    {
        m_RiseSequences[i] = StartSequence(Rise(i));
        co_await WaitSeconds(m_DelayBetweenText);
    }
}

Sequence GenerateCurrencyUI::Rise(size_t _Index)
{
    const Ref<GameObject> text = m_UpgradeText[_Index];
    if (!text)
        co_return;
    text->SetActive(true);
    // Taken in world space, so the climb is straight up by c_RiseHeight whatever the panel's
    // rotation. It must be read while the text is at its resting place, which ResetText ensures.
    const glm::vec3 from = text->GetPosition();
    const glm::vec3 to = from + glm::vec3(0.f, c_RiseHeight, 0.f);
    co_await Tween(m_GoingUpDuration,
                   [&](float _T)
                   {
                       // The text may be destroyed during the rise, so it is looked up again at
                       // each step. The sample at 1 is skipped because ResetText follows and hides
                       // the text anyway.
                       GameObject* object = text.Get();
                       if (!object || _T >= 1.f)
                           return;
                       const float t = Clamp01(_T);
                       object->SetPosition(from + (to - from) * m_MoveCurve.Evaluate(t));
                       // Grows from 1 to m_ScaleFactor: with a factor of 1.5 and a curve value of
                       // 0.5 the scale is 1.25.
                       object->SetLocalScale(
                           glm::vec3(1.f + (m_ScaleFactor - 1.f) * m_ScaleCurve.Evaluate(t)));
                   });
    ResetText(_Index);
}

void GenerateCurrencyUI::ResetText(size_t _Index)
{
    if (GameObject* text = m_UpgradeText[_Index].Get())
    {
        text->SetActive(false);
        text->SetLocalPosition(m_TextRestPositions[_Index]);
        text->SetLocalScale(glm::vec3(1.f));
    }
}
