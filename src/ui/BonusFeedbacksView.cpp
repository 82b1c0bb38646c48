/*
 * Shows a currency gain as a flying line and pays it out when the flight ends. PlayCurrencyBonus
 * works out the start point, fills in the line and starts Fly, which moves and shrinks it, removes
 * it and then credits the player. When the flight can't be shown, the same credit is made
 * directly, so the amount doesn't depend on the visuals.
 */
#include "ui/BonusFeedbacksView.h"

#include "economy/CurrencyData.h"
#include "economy/CurrencyLine.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "platform/render/scene/Camera.h"
#include "platform/ui/UIRect.h"
#include "player/Player.h"

REGISTER_COMPONENT(BonusFeedbacksView);

using namespace Engine;

namespace
{
void Credit(const CurrencyData* _CurrencyData, int _Amount)
{
    if (Player* player = Player::Instance())
        player->GiveCurrency(_CurrencyData, _Amount, false, false, glm::vec3(0.f));
}
} // namespace

void BonusFeedbacksView::Reflect(Reflector& _R)
{
    View::Reflect(_R);
    _R.Field("m_BonusContainerTr", m_BonusContainerTr);
    _R.Field("m_BonusCurrencyLine", m_BonusCurrencyLine);
    _R.Field("m_CornerOffset", m_CornerOffset);
    _R.Field("m_BonusDuration", m_BonusDuration);
    _R.Field("m_BonusMoveCurve", m_BonusMoveCurve);
    _R.Field("m_BonusScaleFactor", m_BonusScaleFactor);
    _R.Field("m_BonusScaleCurve", m_BonusScaleCurve);
}

void BonusFeedbacksView::PlayCurrencyBonus(const CurrencyData* _CurrencyData, int _Amount, bool _WorldPos,
                                           glm::vec3 _FromPos)
{
    UI::UIRect* container = m_BonusContainerTr.Get();
    // An inactive or disabled view takes the direct path too, as does a missing currency.
    if (!_CurrencyData || !container || !m_BonusCurrencyLine || !IsActiveAndEnabled())
    {
        Credit(_CurrencyData, _Amount);
        return;
    }
    glm::vec3 from = _FromPos;
    if (_WorldPos)
    {
        const Camera* camera = Camera::GetMain();
        // The line moves in screen space, so a world position is projected first and its depth
        // dropped. Without a main camera the flight starts at the screen origin.
        from = camera ? camera->WorldToScreenPoint(_FromPos) : glm::vec3(0.f);
        from.z = 0.f;
    }
    GameObject* line = Instantiate(m_BonusCurrencyLine, container->GetGameObject());
    if (CurrencyLine* currencyLine = line->GetComponentInChildren<CurrencyLine>(true))
    {
        currencyLine->SetIcon(_CurrencyData->m_Icon);
        currencyLine->SetCount("+" + std::to_string(_Amount));
    }
    StartSequence(Fly(line, from, _CurrencyData, _Amount));
}

// A coroutine that outlives its caller, so its arguments are taken by value. The currency data is
// still a bare pointer and must stay alive until the credit at the end.
Sequence BonusFeedbacksView::Fly(GameObject* _Line, glm::vec3 _From, const CurrencyData* _CurrencyData,
                                 int _Amount)
{
    const glm::vec3 corner = m_BonusContainerTr->GetWorldCorners()[2];
    // The offset is subtracted on both axes: a corner at (1920, 1080) with an offset of (160, 60)
    // gives a target of (1760, 1020).
    const glm::vec3 to(corner.x - m_CornerOffset.x, corner.y - m_CornerOffset.y, corner.z);
    // Held as a Ref because the line may be destroyed while the tween waits; each step looks it up
    // again.
    const Ref<GameObject> line(_Line);
    co_await Tween(m_BonusDuration,
                   [this, line, _From, to](float _T)
                   {
                       GameObject* object = line.Get();
                       if (!object)
                           return;
                       // Clamping keeps a curve that overshoots from carrying the line past either
                       // end. For the scale, a curve value of 0.5 with a factor of 0.6 gives 0.8.
                       object->SetPosition(glm::mix(_From, to, Clamp01(m_BonusMoveCurve.Evaluate(_T))));
                       object->SetLocalScale(
                           glm::vec3(Lerp(1.f, m_BonusScaleFactor, Clamp01(m_BonusScaleCurve.Evaluate(_T)))));
                   });
    if (GameObject* object = line.Get())
        Destroy(object);
    // Outside the check above, so the amount is paid even if the line is already gone.
    Credit(_CurrencyData, _Amount);
}
