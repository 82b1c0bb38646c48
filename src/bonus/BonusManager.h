// BonusManager: activates bonuses, counts the timed ones down and shows them on the HUD, and tells
// every listener through one event when a bonus starts or a timed one ends. While the astronaut
// grinds with a full enough bag it may throw grind offers (golden tool, unlimited bag, bag upgrade)
// next to the node, and now and then it floats a currency pack past the astronaut.
//
// Bonuses tick only between entering GAME and entering WAITING_TO_LAUNCH, in game time. Taking a
// timed bonus that already runs adds its duration to the time left. On creation every bonus of the
// folder assets/Bonuses starts AVAILABLE again, so a reloaded scene never inherits a bonus left
// running or waiting by the last one.
//
// The reactions below the bonus layer are made here: "ProductionTimed" sets the machines' production
// speed factor, "BagUpgrade" adds its slots to the desk's "Stacking" upgrade. Everything else listens
// to onBonusActivated.
#pragma once

#include "bonus/RVBonusData.h"
#include "frame/GamePhase.h"
#include "frame/SingletonMB.h"
#include "platform/content/Content.h"
#include "platform/core/Curve.h"
#include "platform/core/Event.h"

#include <glm/glm.hpp>

#include <vector>

class IBonusHud;
class IBonusPlayer;
class ICurrencyPackPopup;
class IGrindable;
class RVBonus;

class BonusManager : public SingletonMB<BonusManager>
{
public:
    struct TimedBonus
    {
        const RVBonusData* m_BonusData = nullptr;
        float m_RemainingTime = 0.f;
        float m_FullTime = 0.f; // the time left right after it was last taken: the HUD's full bar
    };

    static constexpr float c_OfferDistance = 5.f; // how far from the node a grind offer lands
    static constexpr float c_OfferFlightDuration = 1.f;

    // (_Bonus, _Position, _Enabled): started at the offer's position, or ended at (0, 0, 0).
    Engine::Event<const RVBonusData*, glm::vec3, bool> onBonusActivated;

    // Authored.
    float m_GlobalDelay = 10.f; // no grind roll for this long after one succeeded
    const RVBonusData* m_GrindPickaxeBonus = nullptr;
    const RVBonusData* m_GrindBagBonus = nullptr;
    float m_GrindBonusProba = 0.f;
    float m_GrindBonusDelay = 30.f;
    float m_GrindBonusBagThreshold = 0.5f;
    const RVBonusData* m_BagUpgradeBonus = nullptr;
    float m_BagUpgradeBonusProba = 0.f;
    float m_BagUpgradeBonusDelay = 60.f;
    float m_BagUpgradeBagThreshold = 0.9f;
    float m_AnimHeight = 2.f;
    Engine::AnimationCurve m_AnimCurve{{{0.f, 0.f, 0.f, 0.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}}};
    Engine::TemplateRef m_BonusCurrencyPack; // a BonusCurrencyPack; none: no packs
    float m_BonusCurrencyPackStartDelay = 90.f;
    float m_BonusCurrencyPackDelay = 120.f;

    // An offer's video was watched.
    void ActivateBonus(RVBonus* _Bonus);
    // Spawns _Prefab under _Parent, flying from _Position to 5 units away at _Angle degrees (turned
    // from +z about the up axis) onto the navigation mesh.
    RVBonus* CreateBonus(glm::vec3 _Position, const Engine::TemplateRef& _Prefab, float _Angle,
                         Engine::GameObject* _Parent);
    void OnGrindCurrency(IGrindable* _Grindable);

    bool IsPlaying() const { return m_IsPlaying; }
    const std::vector<TimedBonus>& GetTimedBonuses() const { return m_TimedBonuses; }
    // The time left of a running timed bonus, 0 when it does not run.
    float GetRemainingTime(const RVBonusData* _Bonus) const;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;
    void Update() override;

protected:
    void OnDestroySpecific() override;

private:
    void OnGamePhaseChanged(GamePhase _NewPhase);
    // The reactions of the layers below, then the event.
    void Raise(const RVBonusData* _Bonus, glm::vec3 _Position, bool _Enabled);
    void ApplyReaction(const RVBonusData* _Bonus, bool _Enabled);
    // Marks _Bonus waiting and throws its offer at _Angle when it is AVAILABLE; true when it was.
    bool OfferGrindBonus(const RVBonusData* _Bonus, float _Delay, IGrindable* _Grindable, float _Angle);
    void TickTimedBonuses(float _Delta);
    void TickCurrencyPack(float _Delta);
    Engine::Sequence AppearFlight(Engine::Ref<RVBonus> _Bonus, glm::vec3 _From, glm::vec3 _To);

    Engine::Ref<IBonusPlayer> m_Player;
    Engine::Ref<IBonusHud> m_ProgressionView;
    bool m_IsPlaying = false;
    std::vector<TimedBonus> m_TimedBonuses;
    bool m_IsGlobalWaiting = false;
    float m_GlobalRemTime = 0.f;
    std::vector<Engine::Ref<RVBonus>> m_Bonuses;
    float m_PackRemTime = 0.f;
    Engine::Ref<Engine::GameObject> m_Pack;
    Engine::Subscription m_PhaseSubscription;
    Engine::Subscription m_GrindSubscription;
};
