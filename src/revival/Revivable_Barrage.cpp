/*
 * Removes rocks in step with the payment and clears the rest when it is complete. Update compares
 * the progress with the next rock's threshold and starts its flight; Init does the same without
 * animation for a loaded game. Both RefreshState and OnNeedValidated end in Refresh, which runs
 * its work once, guarded by m_IsOpening, and finishes with OpenTheWay.
 */
#include "revival/Revivable_Barrage.h"

#include "economy/NeedCurrency.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "platform/nav/NavComponents.h"

using namespace Engine;

REGISTER_COMPONENT(Revivable_Barrage);

void Revivable_Barrage::Reflect(Reflector& _R)
{
    Revivable_Repairable::Reflect(_R);
    _R.Field("m_Blocker", m_Blocker);
    _R.Field("m_ToRemoveWhileSending", m_ToRemoveWhileSending);
    _R.Field("m_LastRockToRemove", m_LastRockToRemove);
    _R.Field("m_MoveDuration", m_MoveDuration);
    _R.Field("m_MoveCurve", m_MoveCurve);
    _R.Field("m_ScaleCurve", m_ScaleCurve);
    _R.Field("m_DelayBetweenLastRocksToRemove", m_DelayBetweenLastRocksToRemove);
}

std::string Revivable_Barrage::Validate() const
{
    if (std::string problem = Revivable_Repairable::Validate(); !problem.empty())
        return problem;
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(m_MoveDuration >= 0.f))
        return "m_MoveDuration: seconds a rock takes to leave, at least 0";
    if (!(m_DelayBetweenLastRocksToRemove >= 0.f))
        return "m_DelayBetweenLastRocksToRemove: seconds, at least 0";
    return {};
}

void Revivable_Barrage::Awake()
{
    Revivable_Repairable::Awake();
    m_CurrentStone = 1;
}

// With five rocks the thresholds are 1/6, 2/6 and so on to 5/6; the last sixth of the payment
// moves none of them. An empty list owes nothing.
bool Revivable_Barrage::IsNextRockOwed() const
{
    if (!m_NeedCurrency || m_CurrentStone - 1 >= int(m_ToRemoveWhileSending.size()))
        return false;
    // The exact fraction k / (N + 1), rounded as the progress is: a step multiplied back up can land
    // a hair above it (5 of 6 paid would not move the fifth rock of five).
    const float owedAt = float(double(m_CurrentStone) / double(m_ToRemoveWhileSending.size() + 1));
    return m_NeedCurrency->GetProgression() >= owedAt;
}

void Revivable_Barrage::Update()
{
    // At most one rock starts per frame, so a large payment sends its rocks off over successive
    // frames.
    if (m_IsRepaired || !IsNextRockOwed())
        return;
    StartSequence(RemoveRock(m_ToRemoveWhileSending[size_t(m_CurrentStone - 1)]));
    ++m_CurrentStone;
}

void Revivable_Barrage::Init(bool _IsRevived)
{
    // Must come first: it reads the saved state into m_IsRepaired, which the loop tests. At a
    // progress of 0.5 with five rocks, three are removed and m_CurrentStone ends at 4.
    Revivable_Repairable::Init(_IsRevived);
    // What the saved payments already removed is gone at once rather than flying off on load.
    for (; !m_IsRepaired && IsNextRockOwed(); ++m_CurrentStone)
        if (GameObject* rock = m_ToRemoveWhileSending[size_t(m_CurrentStone - 1)].Get())
            PlaceRemovedRock(*rock, rock->GetLocalScale(), rock->GetPosition(), 1.f);
}

void Revivable_Barrage::PlaceRemovedRock(GameObject& _Rock, const glm::vec3& _Scale,
                                         const glm::vec3& _Position, float _T) const
{
    // The curve gives the share of size lost: 0.25 leaves three quarters. Clamping stops an
    // overshooting curve from turning the scale negative.
    _Rock.SetLocalScale(_Scale * (1.f - Clamp01(m_ScaleCurve.Evaluate(_T))));
    _Rock.SetPosition(_Position + glm::vec3(0.f, c_RockRise * Clamp01(m_MoveCurve.Evaluate(_T)), 0.f));
}

Sequence Revivable_Barrage::RemoveRock(Ref<GameObject> _Rock)
{
    if (!_Rock)
        co_return;
    // Start values are read once, since each step computes from them; reading the moving rock
    // again would compound the change.
    const glm::vec3 scale = _Rock->GetLocalScale();
    const glm::vec3 position = _Rock->GetPosition();
    co_await Tween(m_MoveDuration,
                   [&](float _T)
                   {
                       if (GameObject* rock = _Rock.Get())
                           PlaceRemovedRock(*rock, scale, position, _T);
                   });
}

void Revivable_Barrage::RefreshState()
{
    Revivable_Repairable::RefreshState();
    Refresh(true);
}

void Revivable_Barrage::OnNeedValidated()
{
    Revivable_Repairable::OnNeedValidated();
    Refresh(false);
}

void Revivable_Barrage::Refresh(bool _Immediate)
{
    // A restored game refreshes twice (once in the revival, once after it): the rocks go once.
    if (!m_IsRepaired || m_IsOpening)
        return;
    // Set before any rock leaves, so that a second call returns above.
    m_IsOpening = true;
    if (!_Immediate && IsActiveAndEnabled())
    {
        StartSequence(RemoveLastRocks());
        return;
    }
    for (const Ref<GameObject>& rock : m_LastRockToRemove)
        if (rock)
            PlaceRemovedRock(*rock, rock->GetLocalScale(), rock->GetPosition(), 1.f);
    OpenTheWay();
}

Sequence Revivable_Barrage::RemoveLastRocks()
{
    for (const Ref<GameObject>& rock : m_LastRockToRemove)
    {
        StartSequence(RemoveRock(rock));
        // The wait separates departures, not flights. With the defaults, 0.2 s apart and 0.6 s
        // long, up to three rocks fly together, and the way opens while the last still has about
        // 0.4 s to go.
        co_await WaitSeconds(m_DelayBetweenLastRocksToRemove);
    }
    OpenTheWay();
}

void Revivable_Barrage::OpenTheWay()
{
    if (m_Blocker)
        m_Blocker->SetEnabled(false);
    // Also hides rocks whose turn never came, as Update stops once the barrage is repaired.
    for (const Ref<GameObject>& rock : m_ToRemoveWhileSending)
        if (rock)
            rock->SetActive(false);
}
