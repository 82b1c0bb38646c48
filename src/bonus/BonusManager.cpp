/*
 * Runs the bonuses during play: each frame counts down the waiting delays, the timed bonuses and
 * the pack timer, while grind hits roll for new offers. A thrown grind offer puts its bonus in
 * WAITING until the delay has run out, and a watched video sends it through ActivateBonus. The
 * state sits in the shared RVBonusData assets, but the time left of a running bonus is kept here
 * in m_TimedBonuses. Starts and ends both go through Raise. Nothing ticks until the GAME phase
 * arrives, which is also when the player and the HUD are looked up.
 */
#include "bonus/BonusManager.h"

#include "bonus/BonusCurrencyPack.h"
#include "bonus/BonusLinks.h"
#include "bonus/RVBonus.h"
#include "frame/FSMManager.h"
#include "platform/app/StateDump.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/nav/NavigationSystem.h"
#include "production/IGrindable.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

REGISTER_COMPONENT(BonusManager);

using namespace Engine;

void BonusManager::Reflect(Reflector& _R)
{
    _R.Field("m_GlobalDelay", m_GlobalDelay);
    _R.Field("m_GrindPickaxeBonus", m_GrindPickaxeBonus);
    _R.Field("m_GrindBagBonus", m_GrindBagBonus);
    _R.Field("m_GrindBonusProba", m_GrindBonusProba);
    _R.Field("m_GrindBonusDelay", m_GrindBonusDelay);
    _R.Field("m_GrindBonusBagThreshold", m_GrindBonusBagThreshold);
    _R.Field("m_BagUpgradeBonus", m_BagUpgradeBonus);
    _R.Field("m_BagUpgradeBonusProba", m_BagUpgradeBonusProba);
    _R.Field("m_BagUpgradeBonusDelay", m_BagUpgradeBonusDelay);
    _R.Field("m_BagUpgradeBagThreshold", m_BagUpgradeBagThreshold);
    _R.Field("m_AnimHeight", m_AnimHeight);
    _R.Field("m_AnimCurve", m_AnimCurve);
    _R.Field("m_BonusCurrencyPack", m_BonusCurrencyPack);
    _R.Field("m_BonusCurrencyPackStartDelay", m_BonusCurrencyPackStartDelay);
    _R.Field("m_BonusCurrencyPackDelay", m_BonusCurrencyPackDelay);
}

std::string BonusManager::Validate() const
{
    // The range test is negated so that NaN, which fails both comparisons, is refused as well.
    // OnGrindCurrency relies on thresholds not being negative.
    for (auto [name, value] : {std::pair{"m_GrindBonusProba", m_GrindBonusProba},
                               {"m_GrindBonusBagThreshold", m_GrindBonusBagThreshold},
                               {"m_BagUpgradeBonusProba", m_BagUpgradeBonusProba},
                               {"m_BagUpgradeBagThreshold", m_BagUpgradeBagThreshold}})
        if (!(value >= 0.f && value <= 1.f))
            return std::string(name) + " must lie in [0, 1], not " + std::to_string(value);
    // A pack every frame would flood the screen.
    if (m_BonusCurrencyPack && !(m_BonusCurrencyPackDelay > 0.f && std::isfinite(m_BonusCurrencyPackDelay)))
        return "m_BonusCurrencyPackDelay must be above 0, not " + std::to_string(m_BonusCurrencyPackDelay);
    // An empty string stands for no problem found; otherwise the first failing field is named.
    return {};
}

void BonusManager::Awake()
{
    for (const RVBonusData* bonus : RVBonusData::LoadAll())
        bonus->Deactivate();
    // The first pack waits for the start delay instead of the repeat delay. The countdown moves
    // only in TickCurrencyPack, so time spent before GAME does not shorten it.
    m_PackRemTime = m_BonusCurrencyPackStartDelay;
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase, GamePhase _New)
                                                                   { OnGamePhaseChanged(_New); });
}

void BonusManager::OnDestroySpecific()
{
    // Both callbacks capture this, and the phase event is static, so it can outlive the manager.
    // The handles are given up here before the object goes.
    m_PhaseSubscription = {};
    m_GrindSubscription = {};
}

void BonusManager::OnGamePhaseChanged(GamePhase _NewPhase)
{
    // Phases other than the two tested here leave m_IsPlaying as it was, so passing through one
    // does not stop the timers.
    if (_NewPhase == GamePhase::GAME)
    {
        m_IsPlaying = true;
        // The astronaut and the HUD live in the level and the screens, made after the managers.
        m_ProgressionView = FindObjectOfType<IBonusHud>();
        m_Player = FindObjectOfType<IBonusPlayer>();
        if (IBonusPlayer* player = m_Player.Get())
            m_GrindSubscription = player->GetGrindEvent().Subscribe([this](IGrindable* _Grindable)
                                                                    { OnGrindCurrency(_Grindable); });
    }
    else if (_NewPhase == GamePhase::WAITING_TO_LAUNCH)
        m_IsPlaying = false;
}

// --- Each frame ------------------------------------------------------------------------------------

void BonusManager::Update()
{
    if (!m_IsPlaying)
        return;
    const float delta = Time::Delta();
    // This cooldown holds back the grind rolls only; waiting bonuses, timed bonuses and packs go
    // on counting beneath it.
    if (m_IsGlobalWaiting)
    {
        m_GlobalRemTime -= delta;
        if (m_GlobalRemTime <= 0.f)
            m_IsGlobalWaiting = false;
    }
    // A bonus that became ACTIVE is skipped, so its waiting delay stands still from then on.
    // Fields left null are allowed.
    for (const RVBonusData* bonus : {m_BagUpgradeBonus, m_GrindBagBonus, m_GrindPickaxeBonus})
        if (bonus && bonus->GetState() == RVBonusData::State::WAITING)
            bonus->WaitingLoop(delta);
    TickTimedBonuses(delta);
    TickCurrencyPack(delta);
}

void BonusManager::TickTimedBonuses(float _Delta)
{
    // A listener of an ending bonus may take another one: walk by index.
    for (size_t i = 0; i < m_TimedBonuses.size();)
    {
        TimedBonus& timed = m_TimedBonuses[i];
        // Copied out because the reference into the vector dies with the erase below, while the
        // bonus is still needed after it.
        const RVBonusData* bonus = timed.m_BonusData;
        timed.m_RemainingTime -= _Delta;
        IBonusHud* hud = m_ProgressionView.Get();
        // With 45 s left of 60 the bar shows 0.75. The last step usually takes the time below 0,
        // which the clamp turns into an empty bar.
        if (hud)
            hud->SetBonusFill(bonus, Clamp01(timed.m_RemainingTime / timed.m_FullTime));
        if (timed.m_RemainingTime > 0.f)
        {
            ++i;
            continue;
        }
        // The entry goes before the end is raised: a listener that takes the same bonus again must
        // find no entry and start a new one, not extend one about to be erased. The index stays,
        // since the next entry slides into this place. An entry added by a listener lands at the
        // back and is still ticked in this pass.
        m_TimedBonuses.erase(m_TimedBonuses.begin() + std::ptrdiff_t(i));
        if (hud)
            hud->UnregisterBonus(bonus);
        bonus->Deactivate();
        Raise(bonus, glm::vec3(0.f), false);
    }
}

float BonusManager::GetRemainingTime(const RVBonusData* _Bonus) const
{
    // ActivateBonus extends an existing entry instead of adding a second, so the first match is
    // the only one.
    for (const TimedBonus& timed : m_TimedBonuses)
        if (timed.m_BonusData == _Bonus)
            return timed.m_RemainingTime;
    return 0.f;
}

// --- Activation ------------------------------------------------------------------------------------

void BonusManager::ActivateBonus(RVBonus* _Bonus)
{
    const RVBonusData* bonus = _Bonus ? _Bonus->m_Data : nullptr;
    if (!bonus)
        return;
    // A bonus that is not timed gets no entry and no state change: it is raised once as started
    // and never as ended.
    if (bonus->m_IsTimed)
    {
        auto running =
            std::find_if(m_TimedBonuses.begin(), m_TimedBonuses.end(),
                         [bonus](const TimedBonus& _Timed) { return _Timed.m_BonusData == bonus; });
        // A second video for a running bonus buys its full duration again, on top of what is left.
        if (running != m_TimedBonuses.end())
        {
            // A 60 s bonus taken again with 20 s left has 80 s left, and 80 s becomes the full
            // bar. The HUD line and the ACTIVE state are already there, so neither is set up
            // again.
            running->m_RemainingTime += bonus->m_Duration;
            running->m_FullTime = running->m_RemainingTime;
        }
        else
        {
            m_TimedBonuses.push_back({bonus, bonus->m_Duration, bonus->m_Duration});
            // The state and the HUD line are set before the event, so a listener already finds the
            // bonus running.
            bonus->Activate();
            if (IBonusHud* hud = m_ProgressionView.Get())
                hud->RegisterBonus(bonus);
        }
    }
    // An extension is raised as a start too, so listeners may hear several starts before the
    // single end and must not count them in pairs.
    Raise(bonus, _Bonus->GetGameObject()->GetPosition(), true);
    // Once a timed bonus runs, the grind offers of it still lying about vanish.
    std::erase_if(m_Bonuses,
                  [](const Ref<RVBonus>& _Offer)
                  {
                      RVBonus* offer = _Offer.Get();
                      // Offers that have already gone, for instance by timing out, are dropped
                      // from the list here.
                      if (!offer)
                          return true;
                      if (!offer->m_Data || offer->m_Data->GetState() != RVBonusData::State::ACTIVE)
                          return false;
                      Destroy(offer->GetGameObject());
                      return true;
                  });
}

void BonusManager::Raise(const RVBonusData* _Bonus, glm::vec3 _Position, bool _Enabled)
{
    // The reaction comes first, so listeners already see the changed production speed or bag
    // value.
    ApplyReaction(_Bonus, _Enabled);
    onBonusActivated.Invoke(_Bonus, _Position, _Enabled);
}

// --- Grind offers ----------------------------------------------------------------------------------

void BonusManager::OnGrindCurrency(IGrindable* _Grindable)
{
    if (m_IsGlobalWaiting || !_Grindable)
        return;
    // Without a player the bag counts as empty, and as no threshold lies below 0 the test below
    // then always returns.
    const IBonusPlayer* player = m_Player.Get();
    const float p = player ? player->GetBagPercent() : 0.f;
    // A bag too light for any offer draws nothing, so grinding leaves the game's random sequence alone.
    if (p <= m_BagUpgradeBagThreshold && p <= m_GrindBonusBagThreshold)
        return;
    float angle = Random::Range(0.f, 360.f);
    float v = Random::Range(0.f, 1.f);

    if (p > m_BagUpgradeBagThreshold)
    {
        // One draw serves both chances. With an upgrade chance of 0.1 and a grind chance of 0.2, a
        // v of 0.05 picks the upgrade, 0.25 is shifted to 0.15 and picks a grind offer, and 0.35
        // is shifted to 0.25 and picks nothing. Below the upgrade threshold v is used unshifted.
        if (v < m_BagUpgradeBonusProba)
        {
            // The cooldown starts on the successful roll, even if the bonus turns out not to be
            // AVAILABLE and nothing is thrown.
            m_IsGlobalWaiting = true;
            m_GlobalRemTime = m_GlobalDelay;
            if (OfferGrindBonus(m_BagUpgradeBonus, m_BagUpgradeBonusDelay, _Grindable, angle))
                angle += 90.f;
        }
        else
            v -= m_BagUpgradeBonusProba; // the same draw serves the grind roll
    }

    // The flag was false on entry, so here it means that the upgrade roll has just succeeded; one
    // hit never passes both rolls.
    if (m_IsGlobalWaiting || p <= m_GrindBonusBagThreshold || v >= m_GrindBonusProba)
        return;
    m_IsGlobalWaiting = true;
    m_GlobalRemTime = m_GlobalDelay;
    // Half of the successful rolls try both offers, a quarter the bag alone and a quarter the
    // pickaxe alone. A bonus that is not AVAILABLE is not replaced by the other one.
    if (Random::Range(0.f, 1.f) < 0.5f)
    {
        // The quarter turn keeps the two landing points apart, about 7 units before they are moved
        // onto the navigation mesh. If the bag offer is refused, the pickaxe takes the first
        // angle.
        if (OfferGrindBonus(m_GrindBagBonus, m_GrindBonusDelay, _Grindable, angle))
            angle += 90.f;
        OfferGrindBonus(m_GrindPickaxeBonus, m_GrindBonusDelay, _Grindable, angle);
    }
    else if (Random::Range(0.f, 1.f) < 0.5f)
        OfferGrindBonus(m_GrindBagBonus, m_GrindBonusDelay, _Grindable, angle);
    else
        OfferGrindBonus(m_GrindPickaxeBonus, m_GrindBonusDelay, _Grindable, angle);
}

bool BonusManager::OfferGrindBonus(const RVBonusData* _Bonus, float _Delay, IGrindable* _Grindable,
                                   float _Angle)
{
    if (!_Bonus || _Bonus->GetState() != RVBonusData::State::AVAILABLE)
        return false;
    // The delay counts from the throw, not from the moment the offer is taken or disappears, and
    // it blocks another offer of this bonus meanwhile.
    _Bonus->SetWaiting(_Delay);
    // Offers belong to the level, the node's root.
    const auto* node = dynamic_cast<const Component*>(_Grindable);
    // The interface is cast across to Component to reach the scene object; a grindable that is not
    // a Component leaves the parent null.
    GameObject* level = node ? node->GetGameObject()->GetRoot() : nullptr;
    CreateBonus(_Grindable->GetGrindPosition(), _Bonus->m_Prefab, _Angle, level);
    return true;
}

RVBonus* BonusManager::CreateBonus(glm::vec3 _Position, const TemplateRef& _Prefab, float _Angle,
                                   GameObject* _Parent)
{
    if (!_Prefab)
        return nullptr;
    const float radians = glm::radians(_Angle);
    // An angle of 0 lands 5 units along +z, and 90 lands 5 units along +x. If the mesh query finds
    // no point, this target is kept as it is.
    glm::vec3 target = _Position + c_OfferDistance * glm::vec3(std::sin(radians), 0.f, std::cos(radians));
    if (auto ground = Navigation::FindNearestPoint(target, c_OfferDistance))
        target = *ground;
    GameObject* object = Instantiate(_Prefab, target, glm::quat(1.f, 0.f, 0.f, 0.f), _Parent);
    RVBonus* offer = object->GetComponent<RVBonus>();
    if (!offer)
    {
        Log::Error("[BonusManager] the offer template " + _Prefab.GetPath() + " has no RVBonus at its root");
        Destroy(object);
        return nullptr;
    }
    // Remembered so that ActivateBonus can remove the offer once its bonus is running.
    m_Bonuses.emplace_back(offer);
    // The flight belongs to the manager, so the offer stopping its own sequences does not leave it
    // hanging in the air.
    StartSequence(AppearFlight(offer, _Position, target));
    return offer;
}

Sequence BonusManager::AppearFlight(Ref<RVBonus> _Bonus, glm::vec3 _From, glm::vec3 _To)
{
    // The offer may be destroyed during the flight, so the reference is resolved afresh at each
    // step instead of keeping a pointer across the wait.
    if (RVBonus* offer = _Bonus.Get())
        offer->SetPassive(true);
    co_await Tween(c_OfferFlightDuration,
                   [this, _Bonus, _From, _To](float _T)
                   {
                       if (RVBonus* offer = _Bonus.Get())
                       {
                           // With the default curve and a height of 2, the offer is halfway and 2
                           // units up at _T 0.5, and exactly on the target at 1. The clamp keeps a
                           // curve that overshoots within m_AnimHeight.
                           const float height = Lerp(0.f, m_AnimHeight, Clamp01(m_AnimCurve.Evaluate(_T)));
                           offer->GetGameObject()->SetPosition(glm::mix(_From, _To, Clamp01(_T)) +
                                                               glm::vec3(0.f, height, 0.f));
                       }
                   });
    if (RVBonus* offer = _Bonus.Get())
        offer->SetPassive(false);
}

// --- Currency packs --------------------------------------------------------------------------------

// A pack floats past the astronaut after the start delay, and again a delay after each one went,
// as long as the popup has something to give.
void BonusManager::TickCurrencyPack(float _Delta)
{
    // The timer stands still while a pack exists, which is why the delay counts from its
    // disappearance.
    if (!m_BonusCurrencyPack || m_Pack)
        return;
    m_PackRemTime -= _Delta;
    if (m_PackRemTime > 0.f)
        return;
    // Reset before the checks below, so a try with nothing to give or no player waits a full delay
    // instead of searching the scene every frame.
    m_PackRemTime = m_BonusCurrencyPackDelay;
    const ICurrencyPackPopup* popup = FindObjectOfType<ICurrencyPackPopup>();
    const auto* player = dynamic_cast<const Component*>(m_Player.Get());
    if (!popup || !popup->HasPacks() || !player)
        return;
    GameObject* object = Instantiate(m_BonusCurrencyPack);
    if (BonusCurrencyPack* pack = object->GetComponent<BonusCurrencyPack>())
    {
        m_Pack = object;
        pack->Play(player->GetGameObject());
        return;
    }
    // m_Pack stays empty on this path, so the same template is tried again after the next delay.
    Log::Error("[BonusManager] the currency pack template " + m_BonusCurrencyPack.GetPath() +
               " has no BonusCurrencyPack at its root");
    Destroy(object);
}

REGISTER_STATE_SECTION(bonuses,
                       [](nlohmann::json& _Dump)
                       {
                           nlohmann::json bonuses = nlohmann::json::array();
                           const BonusManager* manager = BonusManager::Instance();
                           // Without a manager the section is still written, as an empty list.
                           if (manager)
                               for (const RVBonusData* bonus : RVBonusData::LoadAll())
                               {
                                   const RVBonusData::State state = bonus->GetState();
                                   // Two clocks feed this value: the manager holds the time of a
                                   // running bonus, the asset itself the delay of a waiting one.
                                   const float remaining =
                                       state == RVBonusData::State::ACTIVE ? manager->GetRemainingTime(bonus)
                                       : state == RVBonusData::State::WAITING ? bonus->GetRemainingTime()
                                                                              : 0.f;
                                   bonuses.push_back({{"name", bonus->GetPath()},
                                                      {"key", bonus->m_BonusKey},
                                                      {"state", ToString(state)},
                                                      {"remaining", remaining}});
                               }
                           _Dump["bonuses"] = bonuses;
                       });
