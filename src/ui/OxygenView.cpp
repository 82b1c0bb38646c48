/*
 * Each Update() decides whether the gauge is due, works out the share of life left and hands it to
 * SetFillAmount(), which also starts or stops the pulse. While it runs, the Pulse() sequence wakes
 * once a frame and passes a curve value to SetPulse(), which writes the tint and the scale.
 * m_IsPulsing keeps a second sequence from starting beside the first.
 */
#include "ui/OxygenView.h"

#include "frame/FSMManager.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "player/Player.h"

using namespace Engine;

REGISTER_COMPONENT(OxygenView);

void OxygenView::Reflect(Reflector& _R)
{
    View<OxygenView>::Reflect(_R);
    _R.Field("m_ContainerTr", m_ContainerTr);
    _R.Field("m_FillImage", m_FillImage);
    _R.Field("m_BarImage", m_BarImage);
    _R.Field("m_BgImage", m_BgImage);
    _R.Field("m_PulseDuration", m_PulseDuration);
    _R.Field("m_PulseFactor", m_PulseFactor);
    _R.Field("m_PulseThreshold", m_PulseThreshold);
    _R.Field("m_PulseCurve", m_PulseCurve);
    _R.Field("m_NormalColor", m_NormalColor);
    _R.Field("m_PulseColor", m_PulseColor);
}

std::string OxygenView::Validate() const
{
    // Pulse() divides by this value. The negated test also rejects NaN, which a plain "<= 0" would
    // let through.
    if (!(m_PulseDuration > 0.f))
        return "m_PulseDuration: a pulse needs a duration above 0";
    return {};
}

void OxygenView::Init()
{
    View<OxygenView>::Init();
    if (GameObject* container = m_ContainerTr.Get())
        m_BaseScale = container->GetLocalScale();
}

void OxygenView::Update()
{
    // Out of the oxygen area in play, the suit's air is all the astronaut has.
    const Player* player = Player::Instance();
    const FSMManager* phases = FSMManager::Instance();
    const bool outside = player && phases && phases->CurrentPhase == GamePhase::GAME &&
                         !player->IsInBubble() && !player->IsDead();
    if (!outside)
    {
        Hide();
        return;
    }
    // A life base of 0 gives an empty gauge instead of a division by zero. A life of 30 out of 120
    // gives 0.25, which is under the default threshold.
    SetFillAmount(player->GetLifeBase() > 0.f ? player->GetLife() / player->GetLifeBase() : 0.f);
    Show();
}

void OxygenView::SetFillAmount(float _FillAmount)
{
    if (UI::Image* fill = m_FillImage.Get())
        fill->SetFillAmount(_FillAmount);
    // The flag makes each branch act only on a crossing: with a threshold of 0.35, a fill of 0.34
    // starts the pulse and exactly 0.35 ends it.
    if (_FillAmount < m_PulseThreshold && !m_IsPulsing)
    {
        m_IsPulsing = true;
        m_PulseSequence = StartSequence(Pulse());
    }
    else if (_FillAmount >= m_PulseThreshold && m_IsPulsing)
    {
        m_IsPulsing = false;
        StopSequence(m_PulseSequence);
        // The sequence may have been stopped mid-swell, so the normal colour and scale are put
        // back.
        SetPulse(0.f);
    }
}

Sequence OxygenView::Pulse()
{
    float t = 0.f;
    for (;;)
    {
        if (t >= 1.f)
            t = 0.f;
        // With a duration of 0.5 s, a frame of 0.02 s adds 0.04, so one pulse takes about 25
        // frames.
        t += Time::Delta() / m_PulseDuration;
        SetPulse(Clamp01(m_PulseCurve.Evaluate(t)));
        co_await NextFrame();
    }
}

void OxygenView::SetPulse(float _Amount)
{
    const glm::vec4 colour = glm::mix(m_NormalColor, m_PulseColor, _Amount);
    for (const Ref<UI::Image>& image : {m_BarImage, m_BgImage})
        if (UI::Image* i = image.Get())
            i->SetColour(colour);
    // Scaling from m_BaseScale, not from the current scale, keeps the swelling from adding up over
    // frames: 0.5 with a factor of 1.15 gives 1.075 times the base.
    if (GameObject* container = m_ContainerTr.Get())
        container->SetLocalScale(m_BaseScale * glm::mix(1.f, m_PulseFactor, _Amount));
}
