/*
 * Wears a node down through its list of steps and grows it back. GrindHit counts hits against
 * GetHitsNeeded, and on the last one needed throws the rewards and moves m_StepIndex on; Update
 * later calls Respawn, which returns it to 0. Awake has to come first, since Init gathers the
 * transformations and the resting scale the other methods use. Shakes and reward jumps run as
 * separate sequences, so they can go on after the step has changed.
 */
#include "production/GrindCurrency.h"

#include "camera/CameraLinks.h"
#include "economy/Currency.h"
#include "economy/CurrencyData.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/nav/NavComponents.h"
#include "platform/nav/NavigationSystem.h"
#include "revival/Revivable.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace Engine;

REGISTER_COMPONENT(GrindCurrency);

namespace
{
// glm takes w first, so this is the rotation that turns nothing.
const glm::quat c_Identity(1.f, 0.f, 0.f, 0.f);
} // namespace

// --- Steps -----------------------------------------------------------------------------------------

void GrindCurrency::GrindStep::Reflect(Reflector& _R)
{
    _R.Field("m_Container", m_Container);
    _R.Field("m_Model", m_Model);
    _R.Field("m_HitCount", m_HitCount);
    _R.Field("m_Reward", m_Reward);
    _R.Field("m_ReviveTransfosContainer", m_ReviveTransfosContainer);
    _R.Field("m_DeadTransfosContainer", m_DeadTransfosContainer);
}

// Keeps the model's authored scale, so it must run before the first shake; later it would record a
// scale in mid-shake.
void GrindCurrency::GrindStep::Init()
{
    m_ReviveTransfos = Transformation::Gather(m_ReviveTransfosContainer.Get());
    m_DeadTransfos = Transformation::Gather(m_DeadTransfosContainer.Get());
    if (GameObject* model = m_Model.Get())
        m_ModelScale = model->GetLocalScale();
}

void GrindCurrency::GrindStep::SetScale(float _Factor)
{
    // Multiplies the authored scale, not the current one, so repeated or overlapping shakes cannot
    // add up.
    if (GameObject* model = m_Model.Get())
        model->SetLocalScale(m_ModelScale * _Factor);
}

void GrindCurrency::GrindStep::ResetScale()
{
    SetScale(1.f);
}

void GrindCurrency::GrindStep::Show(bool _Shown)
{
    if (GameObject* container = m_Container.Get())
        container->SetActive(_Shown);
}

// Both groups are stopped before one plays, so a change of mind halfway does not leave the two
// pulling the same step in opposite directions.
void GrindCurrency::GrindStep::Revive(bool _Revive, bool _Immediate)
{
    const auto& leaving = _Revive ? m_DeadTransfos : m_ReviveTransfos;
    const auto& entering = _Revive ? m_ReviveTransfos : m_DeadTransfos;
    Transformation::StopAll(leaving);
    Transformation::StopAll(entering);
    Transformation::PlayAll(entering, _Immediate);
}

// --- Node ------------------------------------------------------------------------------------------

void GrindCurrency::Reflect(Reflector& _R)
{
    _R.Field("m_Revivable", m_Revivable);
    _R.Field("m_CurrencyData", m_CurrencyData);
    _R.Field("m_GrindHitFX", m_GrindHitFX);
    _R.Field("m_Blocker", m_Blocker);
    _R.Field("m_RespawnSafeRadius", m_RespawnSafeRadius);
    _R.Field("m_Steps", m_Steps);
    _R.Field("m_RespawnDelay", m_RespawnDelay);
    _R.Field("m_PulseDuration", m_PulseDuration);
    _R.Field("m_PulseFactor", m_PulseFactor);
    _R.Field("m_PulseCurve", m_PulseCurve);
    _R.Field("m_RewardJumpDuration", m_RewardJumpDuration);
    _R.Field("m_RewardWaitingDuration", m_RewardWaitingDuration);
    _R.Field("m_RewardJumpRadiusRange", m_RewardJumpRadiusRange);
    _R.Field("m_RewardJumpHeight", m_RewardJumpHeight);
    _R.Field("m_RewardJumpCurve", m_RewardJumpCurve);
}

std::string GrindCurrency::Validate() const
{
    if (!m_Revivable)
        return "m_Revivable: the revivable whose revival switches the node on";
    if (!m_CurrencyData)
        return "m_CurrencyData: the currency of the reward pieces";
    // CanBeGrinded refuses the last step, so a node with a single step could never be hit.
    if (m_Steps.size() < 2)
        return "m_Steps: a node needs at least two steps, the full one and the exhausted one";
    if (m_RewardJumpRadiusRange.x < 0.f || m_RewardJumpRadiusRange.x > m_RewardJumpRadiusRange.y)
        return "m_RewardJumpRadiusRange: the nearest throw (x) must be at least 0 and at most the farthest "
               "(y)";
    return {};
}

void GrindCurrency::Awake()
{
    // The object the camera follows stands for the astronaut in the respawn distance check.
    if (ICameraSubject* astronaut = FindObjectOfType<ICameraSubject>())
        m_PlayerTr = astronaut->GetFollowedObject();
    for (size_t i = 0; i < m_Steps.size(); ++i)
    {
        m_Steps[i].Init();
        m_Steps[i].Show(int32_t(i) == m_StepIndex);
    }
    if (Revivable* revivable = m_Revivable.Get())
        m_RevivedSubscription = revivable->onRevived.Subscribe([this](bool _Revive, bool _Immediate)
                                                               { OnRevived(_Revive, _Immediate); });
}

void GrindCurrency::OnDestroy()
{
    m_RevivedSubscription.Reset();
}

void GrindCurrency::Update()
{
    // The flag stays set while the astronaut is too near, so the test is repeated each frame and
    // the node grows back as soon as they are far enough. Without an astronaut only the delay
    // counts.
    if (!m_IsRespawning || !(Time::Now() - m_RespawnTime > double(m_RespawnDelay)))
        return;
    const GameObject* astronaut = m_PlayerTr.Get();
    if (astronaut &&
        !(HorizontalDistance(astronaut->GetPosition(), GetGameObject()->GetPosition()) > m_RespawnSafeRadius))
        return;
    Respawn();
}

// Only the current step changes its look. The others are brought up to date when shown, by
// GrindHit or Respawn.
void GrindCurrency::OnRevived(bool _Revive, bool _Immediate)
{
    m_IsActive = _Revive;
    if (!m_Steps.empty())
        m_Steps[size_t(m_StepIndex)].Revive(_Revive, _Immediate);
}

glm::vec3 GrindCurrency::GetGrindPosition() const
{
    return GetGameObject()->GetPosition();
}

bool GrindCurrency::CanBeGrinded() const
{
    return m_IsActive && m_StepIndex < int32_t(m_Steps.size()) - 1;
}

// Example with 4 steps, 3 hits each and a grind count of 6: every step loses 6 / 4 = 1 hit, and as
// 6 % 4 = 2, the steps from index 2 on lose one more. Steps 0 and 1 need 2 hits, step 2 needs 1.
// The exhausted step counts in the division too. The clamp keeps at least one hit, even for a
// large count.
int GrindCurrency::GetHitsNeeded(int _GrindCount) const
{
    const int64_t n = int64_t(m_Steps.size());
    if (n == 0)
        return 1;
    const int64_t s = m_StepIndex;
    const int64_t g = _GrindCount;
    const int64_t needed = int64_t(m_Steps[size_t(s)].m_HitCount) - g / n - (g % n >= n - s ? 1 : 0);
    return int(std::clamp<int64_t>(needed, 1, INT32_MAX));
}

// Returns true only for the hit that completes a step. The hits needed are worked out anew from
// this hit's own grind count, so grinders of different levels can share a step.
bool GrindCurrency::GrindHit(const glm::vec3&, int _GrindCount)
{
    // A hit landing in the frame the node went dead or ran out counts nothing: past the last step
    // there is no step to drop to.
    if (!CanBeGrinded())
        return false;
    ++m_HitCount;
    // Armed by a hit that completes nothing too: a node left half ground on its first step also
    // forgets its hits after the delay. Each further hit restarts the wait.
    m_IsRespawning = true;
    m_RespawnTime = Time::Now();
    if (m_GrindHitFX)
        Instantiate(m_GrindHitFX, GetGameObject()->GetPosition(), c_Identity);
    if (m_HitCount < GetHitsNeeded(_GrindCount))
    {
        Pulse(m_StepIndex);
        return false;
    }

    GrindStep& done = m_Steps[size_t(m_StepIndex)];
    ThrowRewards(done.m_Reward);
    // The step may still be shaking from an earlier hit; its scale is put back before it is
    // hidden.
    done.ResetScale();
    done.Show(false);
    ++m_StepIndex;
    GrindStep& next = m_Steps[size_t(m_StepIndex)];
    next.Show(true);
    next.ResetScale();
    // The node is active here, as CanBeGrinded was checked above, so the new step takes its
    // revived look at once, without playing the change.
    next.Revive(true, true);
    m_HitCount = 0;
    // The exhausted step does not shake; instead the blocker is switched off until Respawn.
    if (m_StepIndex < int32_t(m_Steps.size()) - 1)
        Pulse(m_StepIndex);
    else if (NavMeshObstacle* blocker = m_Blocker.Get())
        blocker->SetEnabled(false);
    return true;
}

// Effect and shake only: no hit is counted and the regrowth is not armed, and it does not ask
// CanBeGrinded.
void GrindCurrency::GrindHitPassive(const glm::vec3&)
{
    if (m_GrindHitFX)
        Instantiate(m_GrindHitFX, GetGameObject()->GetPosition(), c_Identity);
    if (!m_Steps.empty())
        Pulse(m_StepIndex);
}

// Works from whatever step the node is on, and does not touch m_IsActive: a node whose revivable
// is dead grows back too, but keeps the dead look.
void GrindCurrency::Respawn()
{
    m_IsRespawning = false;
    m_Steps[size_t(m_StepIndex)].Show(false);
    m_StepIndex = 0;
    m_HitCount = 0;
    if (NavMeshObstacle* blocker = m_Blocker.Get())
        blocker->SetEnabled(true);
    GrindStep& first = m_Steps.front();
    first.Show(true);
    // Set to the dead look at once, then played to the revived one, so the regrowth is seen as a
    // revival. The order matters: the second call stops what the first started.
    first.Revive(false, true);
    const Revivable* revivable = m_Revivable.Get();
    if (revivable && (revivable->IsRevived() || revivable->IsTemporaryRevived()))
        first.Revive(true, false);
}

// Several shakes may overlap; each ends where its curve does.
void GrindCurrency::Pulse(int _StepIndex)
{
    // The step index is captured by value, so a shake still running after the node moves on keeps
    // to its own step. With a factor of 1.15 and the default curve the scale goes from 1 up to
    // 1.15 halfway and back to 1.
    StartSequence(Tween(
        m_PulseDuration, [this, _StepIndex](float _T)
        { m_Steps[size_t(_StepIndex)].SetScale(Lerp(1.f, m_PulseFactor, m_PulseCurve.Evaluate(_T))); }));
}

void GrindCurrency::ThrowRewards(int _Count)
{
    if (_Count <= 0 || !m_CurrencyData)
        return;
    const GameObject* node = GetGameObject();
    const glm::vec3 center = node->GetPosition();
    // A random first direction, then even spacing: 3 pieces lie 120 degrees apart. The angle moves
    // on in the loop header, so a piece that could not be created leaves a gap and the rest keep
    // their places.
    float angle = Random::Range(0.f, 360.f);
    for (int i = 0; i < _Count; ++i, angle += 360.f / float(_Count))
    {
        Currency* piece = Currency::Create(m_CurrencyData, center);
        if (!piece)
            continue;
        piece->GetGameObject()->SetRotation(node->GetRotation());
        piece->SetTimeout(c_RewardTimeout);
        // Not to be taken in flight; Jump makes it interactable again after the landing and the
        // wait.
        piece->SetInteractable(false);
        glm::vec3 target =
            center + Heading(angle) * Random::Range(m_RewardJumpRadiusRange.x, m_RewardJumpRadiusRange.y);
        // With no ground within c_RewardNavSnap the unsnapped target is kept, so the piece still
        // jumps.
        if (auto ground = Navigation::FindNearestPoint(target, c_RewardNavSnap))
            target = *ground;
        StartSequence(Jump(piece, center, target));
    }
}

// Parameters are taken by value because the sequence outlives the loop that started it. The piece
// may vanish or be collected at any moment, so each step checks it again and leaves a collected
// piece where its taker moves it.
Sequence GrindCurrency::Jump(Ref<Currency> _Piece, glm::vec3 _From, glm::vec3 _Target)
{
    co_await Tween(m_RewardJumpDuration,
                   [&](float _T)
                   {
                       Currency* piece = _Piece.Get();
                       if (!piece || piece->IsCollected())
                           return;
                       glm::vec3 position = glm::mix(_From, _Target, _T);
                       // The curve lifts the piece above the straight line between the ends: with
                       // the defaults it is 1.5 higher at half time and back on the line at the
                       // end.
                       position.y += Lerp(0.f, m_RewardJumpHeight, m_RewardJumpCurve.Evaluate(_T));
                       piece->GetGameObject()->SetPosition(position);
                   });
    co_await WaitSeconds(m_RewardWaitingDuration);
    // With the default times a piece can be taken 0.5 + 0.3 = 0.8 s after it was thrown.
    if (Currency* piece = _Piece.Get(); piece && !piece->IsCollected())
        piece->SetInteractable(true);
}

void GrindCurrency::WriteState(nlohmann::json& _Entry) const
{
    _Entry["currency"] = m_CurrencyData ? nlohmann::json(m_CurrencyData->m_SaveKey) : nlohmann::json(nullptr);
    _Entry["step"] = m_StepIndex;
    // Counts the exhausted step, so a node that is used up reports a step of steps - 1.
    _Entry["steps"] = m_Steps.size();
    _Entry["grindable"] = CanBeGrinded();
    _Entry["hits"] = m_HitCount;
}
