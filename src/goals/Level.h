// Level: the root of a planet's world. It tells the astronaut where it starts and respawns, runs the
// goal sequence and counts the planet's progression for the HUD's progress bar.
//
// Goal steps run one at a time in list order: when play starts (GAME) the first step not saved as
// reached begins (once its begin conditions hold), and each step that ends starts the next one in
// the same call. Step names are save keys, so a level refuses two steps of one name. Every level of
// every bubble spot is one progression step; the spots register their share on creation and unlock
// one step per level inflated. When it is made it gives the currency-pack popup half of each
// sellable price of its spaceship.
//
//   {"type": "Level", "m_SpaceShip": "World/SpaceShip", "m_PlayerSpot": "PlayerSpot",
//    "m_LevelCurrencies": ["Currencies/Stone"], "m_GoalSteps": ["Goals/CollectStone", "Goals/PayVein"],
//    "m_WorkerEnding": "Workers/WorkerEnding"}
//
// When the ship is ready to leave, the worker-ending figures gather behind it.
#pragma once

#include "camera/CameraLinks.h"
#include "frame/GamePhase.h"
#include "frame/SingletonMB.h"
#include "goals/GoalStep.h"
#include "platform/content/Content.h"
#include "platform/core/Event.h"
#include "player/PlayerLinks.h"
#include "player/StackLinks.h"
#include "revival/RevivalLinks.h"

#include <vector>

class CurrencyData;
class IGoalHud;
class IProgressionTracker;
class Revivable_Worker;

class Level : public SingletonMB<Level>,
              public IPlayerSpawn,
              public ILevelCurrencies,
              public ISpaceShipPlace,
              public ILevelSteps,
              public IWorkerGoal
{
public:
    // Authored.
    Engine::Ref<Engine::GameObject> m_SpaceShip;
    Engine::Ref<Engine::GameObject> m_PlayerSpot;
    std::vector<const CurrencyData*> m_LevelCurrencies; // what the astronaut carries on this planet
    std::vector<Engine::Ref<GoalStep>> m_GoalSteps;     // in play order
    Engine::TemplateRef m_WorkerEnding;                 // one figure per worker walks to the ship
    float m_WorkerEndingAngle = 15.f;                   // degrees between two neighbouring figures
    float m_WorkerEndingDistance = 25.f;                // from the ship

    Engine::Ref<Engine::GameObject> GetSpaceShip() const { return m_SpaceShip; }
    Engine::GameObject* GetPlayerSpot() const override { return m_PlayerSpot.Get(); }
    Engine::GameObject* GetSpaceShipObject() const override { return m_SpaceShip.Get(); }
    const std::vector<const CurrencyData*>& GetLevelCurrencies() const override { return m_LevelCurrencies; }
    // Stranded workers of this level, and how many of them were rescued since it was loaded (a
    // restored game counts its rescued workers again as the circles revive them).
    int GetWorkerCount() const { return int(m_LevelWorkers.size()); }
    int GetWorkerSavedCount() const { return m_WorkerSavedCount; }
    bool IsWorkerGoalValidated() const override { return m_WorkerSavedCount == GetWorkerCount(); }
    const std::vector<Engine::Ref<Revivable_Worker>>& GetLevelWorkers() const { return m_LevelWorkers; }

    // --- Goals --------------------------------------------------------------------------------------
    // Starts the first step not reached; nothing when every step is.
    void CheckGoals();
    // The step running or waiting for its conditions; null before play and after the last one.
    GoalStep* GetGoalStep() const { return m_GoalStep.Get(); }
    // Its place in m_GoalSteps: the step count once all are reached, -1 before play.
    int GetGoalIndex() const;
    int GetReachedCount() const;

    // --- ILevelSteps: the progression -----------------------------------------------------------------
    void RegisterSteps(int _CurrentStep, int _StepCount) override;
    void UnlockStep() override;
    int GetStepCount() const { return m_StepCount; }
    int GetTotalStepCount() const { return m_TotalStepCount; }
    // Steps done of all the steps, 0 without any.
    float GetProgression() const;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;

private:
    void OnGamePhaseChanged(GamePhase _NewPhase);
    void OnGoalStepReached(GoalStep* _Step);
    IGoalHud* GetHud();
    void CountWorkers();
    void OnWorkerRevived();
    // Half of each sellable need of the ship is offered by the currency-pack popup.
    void RegisterCurrencyPacks();
    // On WAITING_TO_LAUNCH: one figure per worker, fanned out behind the ship, walks to it.
    void CreateWorkersEnding();

    int m_StepCount = 0;
    int m_TotalStepCount = 0;
    Engine::Ref<GoalStep> m_GoalStep;
    Engine::Subscription m_StepSubscription;
    Engine::Subscription m_PhaseSubscription;
    Engine::Ref<IGoalHud> m_ProgressionView;
    Engine::Ref<IProgressionTracker> m_TrackingManager;
    std::vector<Engine::Ref<Revivable_Worker>> m_LevelWorkers;
    int m_WorkerSavedCount = 0;
    Engine::Subscriptions m_WorkerSubscriptions;
};
