// The astronaut's frame: its contacts and the four loops it runs each frame over what it touches
// (needs, sources, attack, grind), before it breathes.
#include "player/Player.h"

#include "bonus/RVBonus.h"
#include "combat/AttackManager.h"
#include "combat/Bullet.h"
#include "economy/Currency.h"
#include "economy/CurrencyData.h"
#include "economy/ICollectCurrency.h"
#include "economy/INeedCurrency.h"
#include "oxygen/Circle.h"
#include "oxygen/CircleManager.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/render/scene/ParticleEmitter.h"
#include "player/PlayerStack.h"
#include "production/IGrindable.h"
#include "revival/Revivable_SpaceShip.h"

#include <algorithm>

using namespace Engine;

namespace
{
template <class T> bool Contains(const std::vector<Ref<T>>& _List, T* _Item)
{
    return std::find(_List.begin(), _List.end(), Ref<T>(_Item)) != _List.end();
}
template <class T> void Remove(std::vector<Ref<T>>& _List, T* _Item)
{
    // Erasing the first match is enough, because entries are added only after Contains has ruled
    // out a duplicate.
    auto it = std::find(_List.begin(), _List.end(), Ref<T>(_Item));
    if (it != _List.end())
        _List.erase(it);
}

// Rotation from a towards b by _T along the shorter way (normalised linear interpolation).
glm::quat Nlerp(glm::quat _A, const glm::quat& _B, float _T)
{
    // A quaternion and its negative are the same rotation, but blending from the one with a
    // negative dot product would go the long way round.
    if (glm::dot(_A, _B) < 0.f)
        _A = -_A;
    // The straight blend of two unit quaternions is shorter than 1 and must be rescaled to be a
    // rotation: halfway between two rotations 90 degrees apart its length is about 0.92.
    return glm::normalize(_A * (1.f - _T) + _B * _T);
}
} // namespace

// --- Each frame ----------------------------------------------------------------------------------

void Player::Update()
{
    if (!m_IsPlaying)
        return;
    const glm::vec3 position = GetGameObject()->GetPosition();
    // The offer can vanish while the astronaut stands on it. The flag has to be dropped here too,
    // or Breathe would go on returning early and the life would neither fall nor regenerate.
    if (m_IsOnBonusSpot && !m_BonusSpot)
    {
        m_IsOnBonusSpot = false;
        if (!m_IsGoldenSuit)
            SetLifeBarVisible(true);
    }
    const CircleManager* circles = m_CircleManager.Get();
    // The radius is passed negated, with the fog offset, where Breathe passes it as a positive
    // margin to test for contact. Once this stricter test succeeds the bubble keeps its last
    // radius; without a circle manager it is updated on each pass.
    if (Circle* bubble = m_Bubble.Get())
        if (!circles || !circles->IsPositionInside(position, -m_BubbleRadius - circles->m_Look.m_FogOffset))
            bubble->SetRadius(m_BubbleRadius);
    // This comes after the bubble update, so the bubble still gets its radius in these two states
    // while the loops and the breathing stop.
    if (m_State == State::NOTHING || m_State == State::DIE)
        return;

    // AttackLoop must run before GrindLoop, which reads m_IsAttacking and gives way to an attack
    // begun in the same frame. Breathe comes last because it can change the state to DIE.
    NeedLoop();
    CollectLoop();
    AttackLoop();
    GrindLoop();

    // The golden suit suspends breathing altogether: no loss, no regeneration, and no update of
    // m_IsInBubble.
    if (!m_IsGoldenSuit)
        Breathe();
}

// --- Contacts ----------------------------------------------------------------------------------------

void Player::OnTriggerEnter(Component* _Other)
{
    if (!m_IsPlaying || !_Other)
        return;
    GameObject* other = _Other->GetGameObject();
    const int layer = other->GetLayer();
    if (layer == m_GrindableLayer)
    {
        if (m_IsAttacking)
            return;
        if (IGrindable* node = other->GetComponentInParent<IGrindable>(); node && node->CanBeGrinded())
        {
            // One entry per node, so that a swing hits it once and it weighs once in the mean that
            // GrindLoop faces.
            if (!Contains(m_Grindables, node))
                m_Grindables.emplace_back(node);
            m_HasGrindable = true;
        }
    }
    else if (layer == m_CurrencyLayer)
    {
        Currency* piece = other->GetComponentInParent<Currency>();
        PlayerStack* stack = m_Stack.Get();
        if (!piece || !stack || piece->IsPassive() || piece->IsCollected())
            return;
        // Capacity holds back only currencies that count in the bag; a piece of another currency
        // is collected even when the bag is full.
        if (piece->m_CurrencyData && piece->m_CurrencyData->m_IsInBag && IsMaxCapacity())
            stack->PlayBagFullEffect();
        else
            stack->CollectCurrency(piece, true);
    }
    else if (layer == m_NeedCurrencyLayer)
    {
        // Touching only records the need. The transfer starts in NeedLoop, once the astronaut is
        // idle.
        if (INeedCurrency* need = other->GetComponentInParent<INeedCurrency>();
            need && !Contains(m_NeedCurrencies, need))
            m_NeedCurrencies.emplace_back(need);
        // Looked up apart from the need, so a ship is checked on each entry, even when its need is
        // already listed.
        if (Revivable_SpaceShip* ship = other->GetComponentInParent<Revivable_SpaceShip>())
            ship->CheckValidation();
    }
    else if (layer == m_CollectCurrencyLayer)
    {
        if (ICollectCurrency* source = other->GetComponentInParent<ICollectCurrency>();
            source && !Contains(m_CollectCurrencies, source))
            m_CollectCurrencies.emplace_back(source);
    }
    else if (layer == m_RVBonusLayer)
    {
        if (RVBonus* offer = other->GetComponentInParent<RVBonus>())
        {
            // While this flag is set Breathe returns before it changes the life, so standing on an
            // offer costs no oxygen. ChangeBubbleState also reads it to keep the bar hidden.
            m_IsOnBonusSpot = true;
            m_BonusSpot = offer;
            // The golden suit has already hidden the bar, so entering and leaving an offer must
            // not touch it.
            if (!m_IsGoldenSuit)
                SetLifeBarVisible(false);
            offer->OnEnter();
        }
    }
    else if (layer == m_UpgradeLayer)
        m_IsOnDeskZone = true;
}

void Player::OnTriggerExit(Component* _Other)
{
    if (!m_IsPlaying || !_Other)
        return;
    GameObject* other = _Other->GetGameObject();
    const int layer = other->GetLayer();
    if (layer == m_GrindableLayer)
        Remove(m_Grindables, other->GetComponentInParent<IGrindable>());
    else if (layer == m_CollectCurrencyLayer)
        Remove(m_CollectCurrencies, other->GetComponentInParent<ICollectCurrency>());
    else if (layer == m_NeedCurrencyLayer)
    {
        INeedCurrency* need = other->GetComponentInParent<INeedCurrency>();
        if (need && Contains(m_NeedCurrencies, need))
        {
            // The transfer has to be stopped before the need leaves the list: NeedLoop later stops
            // only the needs still listed, so it could no longer reach this one.
            if (PlayerStack* stack = m_Stack.Get())
                stack->StopGiveCurrency(need);
            Remove(m_NeedCurrencies, need);
        }
    }
    else if (layer == m_RVBonusLayer)
    {
        m_IsOnBonusSpot = false;
        if (!m_IsGoldenSuit)
            SetLifeBarVisible(true);
        if (RVBonus* offer = other->GetComponentInParent<RVBonus>())
            offer->OnExit();
    }
    else if (layer == m_UpgradeLayer)
        m_IsOnDeskZone = false;
}

// --- Loops -------------------------------------------------------------------------------------------

// Transfers start when the astronaut stands still and stop as soon as it does anything else.
void Player::NeedLoop()
{
    // Pruning comes first so that the code below sees only needs that still exist and still accept
    // currency.
    std::erase_if(m_NeedCurrencies,
                  [](const Ref<INeedCurrency>& _Need) { return !_Need || !_Need->CanGiveCurrency(); });
    PlayerStack* stack = m_Stack.Get();
    // One flag covers the whole list and makes start and stop single events: while it is set and
    // the state stays IDLE, nothing is called again. Any other state clears it, and the next idle
    // frame with a need starts the transfers anew.
    if (m_IsGivingCurrency)
    {
        if (m_State == State::IDLE)
            return;
        m_IsGivingCurrency = false;
        if (stack)
            for (const Ref<INeedCurrency>& need : m_NeedCurrencies)
                stack->StopGiveCurrency(need.Get());
    }
    else if (!m_NeedCurrencies.empty() && m_State == State::IDLE)
    {
        m_IsGivingCurrency = true;
        // Walks a copy, so a change to m_NeedCurrencies during GiveCurrency cannot invalidate the
        // loop. Each Ref is read again just before use because an earlier call may have removed
        // its target.
        if (stack)
            for (const Ref<INeedCurrency>& need : std::vector(m_NeedCurrencies))
                if (INeedCurrency* target = need.Get())
                    stack->GiveCurrency(target);
    }
}

// Works like NeedLoop in the other direction: sources that are gone or empty are pruned, then one
// flag starts the collecting on the first idle frame and stops it when the state changes.
void Player::CollectLoop()
{
    std::erase_if(m_CollectCurrencies,
                  [](const Ref<ICollectCurrency>& _Source) { return !_Source || !_Source->HasCurrency(); });
    PlayerStack* stack = m_Stack.Get();
    if (m_IsCollectingCurrency)
    {
        if (m_State == State::IDLE)
            return;
        m_IsCollectingCurrency = false;
        if (stack)
            for (const Ref<ICollectCurrency>& source : m_CollectCurrencies)
                stack->StopCollectCurrency(source.Get());
    }
    else if (!m_CollectCurrencies.empty() && m_State == State::IDLE)
    {
        m_IsCollectingCurrency = true;
        if (stack)
            for (const Ref<ICollectCurrency>& source : std::vector(m_CollectCurrencies))
                if (ICollectCurrency* target = source.Get())
                    stack->CollectCurrency(target);
    }
}

void Player::AttackLoop()
{
    const glm::vec3 position = GetAttackPosition();
    const AttackManager* attacks = m_AttackManager.Get();
    // The target is looked up afresh on each pass, so the astronaut switches to a nearer one as
    // soon as it appears. Without a manager there is no target and a running attack ends below.
    m_AttackTarget = attacks ? attacks->FindNearestAttack(0, position, m_AttackRangeBase) : nullptr;
    if (m_AttackTarget)
    {
        m_IsAttacking = true;
        if (GameObject* gun = m_GunGo.Get())
            gun->SetActive(true);
        if (m_State == State::RUN)
            SetTrigger(m_RunAttackTrigger);
        else if (m_State == State::IDLE)
            SetTrigger(m_IdleAttackTrigger);
    }
    if (!m_IsAttacking)
        return;
    IAttack* target = m_AttackTarget.Get();
    // The found target is tested again for death and range before a shot. If it fails, or none was
    // found, the attack ends in this same pass and the gun is hidden.
    if (target && !target->IsDead() &&
        glm::length(target->GetAttackPosition() - position) <= m_AttackRangeBase)
    {
        // m_AttackFirerate is the wait between shots in seconds, not shots per second: with 0.5, a
        // shot at 10.0 allows the next on the first frame after 10.5.
        if (Time::Now() - m_AttackTime > m_AttackFirerate)
            Shoot(*target);
        return;
    }
    m_IsAttacking = false;
    if (GameObject* gun = m_GunGo.Get())
        gun->SetActive(false);
}

void Player::Shoot(IAttack& _Target)
{
    const GameObject* gun = m_GunGo.Get();
    if (m_BulletPrefab)
    {
        const glm::vec3 muzzle = gun ? gun->GetPosition() : GetAttackTarget();
        if (Bullet* bullet =
                Instantiate(m_BulletPrefab, muzzle, glm::quat(1, 0, 0, 0))->GetComponent<Bullet>())
            bullet->Launch(this, &_Target);
    }
    if (ParticleEmitter* fx = m_GunFX.Get())
        fx->Play();
    // The time is stamped even when no bullet prefab is set, so the wait between shots holds for
    // the effect and the haptic too.
    m_AttackTime = Time::Now();
    PlayLightHaptic();
}

void Player::GrindLoop()
{
    // OnTriggerExit takes nodes off the list but leaves this flag set. That lets the next pass
    // reach the empty list below and end the GRIND state; clearing the flag on exit would leave
    // the astronaut grinding nothing.
    if (!m_HasGrindable || m_IsAttacking)
        return;
    std::erase_if(m_Grindables,
                  [](const Ref<IGrindable>& _Node) { return !_Node || !_Node->CanBeGrinded(); });
    if (m_Grindables.empty())
    {
        m_HasGrindable = false;
        if (m_State == State::GRIND)
            ChangeState(State::IDLE);
        return;
    }
    // Grinding starts only from IDLE, so running past a node does not interrupt the run.
    if (m_State == State::IDLE)
        ChangeState(State::GRIND);
    if (m_State != State::GRIND)
        return;
    // Faces the middle of the touched nodes on the ground plane; the y of the vec2 holds the world
    // z. Nodes at x, z of (2, 0) and (4, 2) sum to (6, 2) and average (3, 1), so an astronaut at
    // (3, 0) faces (0, 0, 1). The empty list has returned above, so the division is never by zero.
    glm::vec2 sum(0.f);
    for (const Ref<IGrindable>& node : m_Grindables)
    {
        const glm::vec3 p = node->GetGrindPosition();
        sum += glm::vec2(p.x, p.z);
    }
    const glm::vec2 mean = sum / float(m_Grindables.size());
    const glm::vec3 position = GetGameObject()->GetPosition();
    Face(glm::vec3(mean.x - position.x, 0.f, mean.y - position.z));
}

void Player::GrindHit()
{
    const glm::vec3 position = GetGameObject()->GetPosition();
    // The golden tool's count replaces the upgraded one rather than adding to it, so a Grinding
    // upgrade shows only once the tool is normal again.
    const int count = m_IsGoldenTool ? m_GoldenToolGrindCount : m_GrindHitCount;
    // A listener may change what is touched: walk a copy.
    for (const Ref<IGrindable>& ref : std::vector(m_Grindables))
        if (IGrindable* node = ref.Get(); node && node->GrindHit(position, count))
            onGrindCurrency.Invoke(node);
    PlayLightHaptic();
}

// --- Upper body ---------------------------------------------------------------------------------------

void Player::LateUpdate()
{
    TurnChest();
}

void Player::TurnChest()
{
    const IAttack* target = m_AttackTarget.Get();
    // With a target the chest turns straight to it. Otherwise it eases back to no turn, and the
    // clamped step keeps a long frame from overshooting.
    if (m_IsAttacking && target)
    {
        const glm::vec3 toTarget = target->GetAttackPosition() - GetAttackPosition();
        // The direction is brought into the body's own space because the result is applied as a
        // local rotation; left in world space, the body's heading would be counted twice.
        const glm::vec3 local = glm::inverse(GetGameObject()->GetRotation()) * toTarget;
        // A target at the attack position gives no direction, and normalising a zero vector would
        // yield NaN, so the previous turn is kept.
        if (glm::length(local) > 1e-6f)
            m_ChestRot = LookRotation(glm::normalize(local));
    }
    else
        m_ChestRot = Nlerp(m_ChestRot, glm::quat(1, 0, 0, 0), Clamp01(c_ChestReturnSpeed * Time::Delta()));

    // In other states the chest is left to the animation, but m_ChestRot has already been updated,
    // so the turn is current when RUN or IDLE returns.
    GameObject* chest = m_ChestTr.Get();
    if (!chest || (m_State != State::RUN && m_State != State::IDLE))
        return;
    // The animation writes the chest each frame; without it the turn must not pile up.
    const glm::quat current = chest->GetLocalRotation();
    // A pose other than the one written last came from the animation and becomes the new base. If
    // it is unchanged, the old base stays: with a base of 10 degrees and a turn of 30 about the
    // same axis, the chest reads 40 next frame and is written as 40 again, not 70.
    if (current != m_ChestWritten)
        m_ChestBase = current;
    m_ChestWritten = m_ChestBase * m_ChestRot;
    chest->SetLocalRotation(m_ChestWritten);
}
