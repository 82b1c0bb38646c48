/*
 * Runs a planet's goals one after another, gathers its progression and tracks its workers. Awake
 * counts the workers and subscribes to phase changes; the GAME phase then calls CheckGoals, which
 * starts the first unreached step and listens for its end, and OnGoalStepReached calls CheckGoals
 * again until none is left. The step counters are fed separately through RegisterSteps and
 * UnlockStep, which drive the HUD bar and the tracker. WAITING_TO_LAUNCH places the ending figures
 * from the worker list made in Awake.
 */
#include "goals/Level.h"

#include "bonus/BonusLinks.h"
#include "economy/CurrencyData.h"
#include "economy/EconomyLinks.h"
#include "economy/NeedCurrency.h"
#include "frame/FSMManager.h"
#include "goals/GoalLinks.h"
#include "goals/GoalStep.h"
#include "platform/app/StateDump.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "revival/Revivable_Repairable.h"
#include "workers/Revivable_Worker.h"
#include "workers/WorkerEnding.h"

#include <set>

REGISTER_COMPONENT(Level);

using namespace Engine;

void Level::Reflect(Reflector& _R)
{
    _R.Field("m_SpaceShip", m_SpaceShip);
    _R.Field("m_PlayerSpot", m_PlayerSpot);
    _R.Field("m_LevelCurrencies", m_LevelCurrencies);
    _R.Field("m_GoalSteps", m_GoalSteps);
    _R.Field("m_WorkerEnding", m_WorkerEnding);
    _R.Field("m_WorkerEndingAngle", m_WorkerEndingAngle);
    _R.Field("m_WorkerEndingDistance", m_WorkerEndingDistance);
}

// Returns the first problem found, or an empty string when the list is valid. Null entries are
// refused before their name is read. With steps named Collect, Pay, Collect, the third insert
// fails and the message starts with m_GoalSteps[2].
std::string Level::Validate() const
{
    std::set<std::string> names;
    for (size_t i = 0; i < m_GoalSteps.size(); ++i)
    {
        const GoalStep* step = m_GoalSteps[i].Get();
        std::string where = "m_GoalSteps[";
        where.append(std::to_string(i)).append("]");
        if (!step)
            return where + ": every entry needs a goal step";
        const std::string& name = step->GetGameObject()->GetName();
        if (!names.insert(name).second)
            return where + ": a second goal step named \"" + name + "\" (step names are their save keys)";
    }
    return {};
}

void Level::Awake()
{
    CountWorkers();
    RegisterCurrencyPacks();
    m_TrackingManager = FindObjectOfType<IProgressionTracker>();
    // The lambda captures this, so the subscription is held as a member and must not outlive the
    // level.
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase, GamePhase _New)
                                                                   { OnGamePhaseChanged(_New); });
}

void Level::OnGamePhaseChanged(GamePhase _NewPhase)
{
    if (_NewPhase == GamePhase::GAME)
        CheckGoals();
    else if (_NewPhase == GamePhase::WAITING_TO_LAUNCH)
        CreateWorkersEnding();
}

void Level::CreateWorkersEnding()
{
    const GameObject* ship = m_SpaceShip.Get();
    const int count = GetWorkerCount();
    if (!ship || !m_WorkerEnding || count == 0)
        return;
    const glm::vec3 target = ship->GetPosition();
    for (int i = 0; i < count; ++i)
    {
        // Yaw turns the -Z direction about the vertical axis. With three workers and 15 degrees
        // the figures get -22.5, -7.5 and 7.5.
        const float yaw = m_WorkerEndingAngle * (float(i) - float(count) / 2.f);
        const glm::vec3 dir =
            glm::angleAxis(glm::radians(yaw), glm::vec3(0.f, 1.f, 0.f)) * glm::vec3(0.f, 0.f, -1.f);
        const glm::vec3 spot = target + dir * m_WorkerEndingDistance;
        // The spot lies along dir from the ship, so -dir points the figure back at it.
        GameObject* figure = Instantiate(m_WorkerEnding, spot, LookRotation(-dir), GetGameObject());
        const Revivable_Worker* worker = m_LevelWorkers[size_t(i)].Get();
        if (WorkerEnding* ending = figure ? figure->GetComponent<WorkerEnding>() : nullptr)
            ending->Init(target, worker ? worker->GetCurrencyData() : nullptr);
    }
}

// Every revival of a worker is one rescue: workers are never temporary-revivable.
void Level::CountWorkers()
{
    // The order found here fixes the indices by which CreateWorkersEnding pairs figures with
    // workers.
    for (Revivable_Worker* worker : GetGameObject()->GetComponentsInChildren<Revivable_Worker>(true))
    {
        m_LevelWorkers.emplace_back(worker);
        m_WorkerSubscriptions += worker->onRevived.Subscribe([this](bool, bool) { OnWorkerRevived(); });
    }
    if (IWorkerHud* hud = FindObjectOfType<IWorkerHud>())
    {
        hud->EnableWorkerCounter(!m_LevelWorkers.empty());
        hud->SetWorkerCount(0, GetWorkerCount());
    }
}

// Workers revived while the saved game is restored count the same way, which rebuilds the count.
void Level::OnWorkerRevived()
{
    ++m_WorkerSavedCount;
    if (IWorkerHud* hud = FindObjectOfType<IWorkerHud>())
    {
        hud->PlayWorkerPulse({0.f, 1.f, 0.f, 1.f});
        hud->SetWorkerCount(m_WorkerSavedCount, GetWorkerCount());
    }
}

// The rewarded currency packs give half of each sellable price of the spaceship.
void Level::RegisterCurrencyPacks()
{
    ICurrencyPackPopup* popup = FindObjectOfType<ICurrencyPackPopup>();
    GameObject* ship = m_SpaceShip.Get();
    const Revivable_Repairable* repairable = ship ? ship->GetComponent<Revivable_Repairable>() : nullptr;
    const NeedCurrency* need = repairable ? repairable->m_NeedCurrency.Get() : nullptr;
    // A gap anywhere along ship, repairable and need leaves need null, so this one test covers the
    // whole chain.
    if (!popup || !need)
        return;
    for (const NeedCurrency::Need& price : need->m_Needs)
        if (price.m_Data && price.m_Data->m_CanBeSold)
            popup->RegisterResource(price.m_Data, price.m_Count / 2);
}

// --- Goals ---------------------------------------------------------------------------------------

void Level::CheckGoals()
{
    // The scan restarts from the front each time, so steps restored as reached are passed over
    // wherever they stand.
    for (const Ref<GoalStep>& ref : m_GoalSteps)
    {
        GoalStep* step = ref.Get();
        if (!step || step->IsReached())
            continue;
        // The step and its subscription are set before CheckBegin because a step whose task is
        // already done can end inside that call. OnGoalStepReached then re-enters CheckGoals and
        // moves m_GoalStep on, so nothing after the call may rely on this step still being
        // current.
        m_GoalStep = step;
        m_StepSubscription =
            step->onStepReached.Subscribe([this](GoalStep* _Step) { OnGoalStepReached(_Step); });
        step->CheckBegin();
        return;
    }
    m_GoalStep = nullptr;
}

// The ended step must already report IsReached here, or CheckGoals would choose it again.
void Level::OnGoalStepReached(GoalStep*)
{
    m_StepSubscription.Reset();
    m_GoalStep = nullptr;
    CheckGoals();
}

// Falls back on the reached count when no step is current. Of four steps, all reached gives 4 and
// fewer gives -1; an empty list gives 0, as zero reached equals its size.
int Level::GetGoalIndex() const
{
    for (size_t i = 0; i < m_GoalSteps.size(); ++i)
        if (m_GoalStep && m_GoalSteps[i].Get() == m_GoalStep.Get())
            return int(i);
    return GetReachedCount() == int(m_GoalSteps.size()) ? int(m_GoalSteps.size()) : -1;
}

int Level::GetReachedCount() const
{
    int reached = 0;
    for (const Ref<GoalStep>& step : m_GoalSteps)
        reached += step && step->IsReached() ? 1 : 0;
    return reached;
}

// --- Progression ---------------------------------------------------------------------------------

IGoalHud* Level::GetHud()
{
    if (!m_ProgressionView)
        m_ProgressionView = FindObjectOfType<IGoalHud>();
    return m_ProgressionView.Get();
}

float Level::GetProgression() const
{
    return m_TotalStepCount > 0 ? float(m_StepCount) / float(m_TotalStepCount) : 0.f;
}

// Adds to the totals, so callers may register in any order. After (1, 3) and (0, 2) the counters
// read 1 of 5 and the bar stands at 0.2.
void Level::RegisterSteps(int _CurrentStep, int _StepCount)
{
    m_StepCount += _CurrentStep;
    m_TotalStepCount += _StepCount;
    if (IGoalHud* hud = GetHud(); hud && m_TotalStepCount > 0)
        hud->SetProgression(float(m_StepCount) / float(m_TotalStepCount));
}

// From 1 of 5 this sends Global_2_5 and plays the bar from 0.2 to 0.4. The count rises even
// without a HUD or tracker; only the bar needs a non-zero total, since it divides by it.
void Level::UnlockStep()
{
    const int old = m_StepCount, total = m_TotalStepCount;
    m_StepCount = old + 1;
    if (IProgressionTracker* tracker = m_TrackingManager.Get())
    {
        std::string event = "Global_";
        event.append(std::to_string(old + 1)).append("_").append(std::to_string(total));
        tracker->SendProgressionEvent(event);
    }
    if (IGoalHud* hud = GetHud(); hud && total > 0)
        hud->PlayProgressBar(float(old) / float(total), float(old + 1) / float(total));
}

// --- State dump ----------------------------------------------------------------------------------

REGISTER_STATE_SECTION(goal,
                       [](nlohmann::json& _Dump)
                       {
                           const Level* level = Level::Instance();
                           if (!level)
                           {
                               _Dump["goal"] = nullptr;
                               return;
                           }
                           GoalStep* step = level->GetGoalStep();
                           const GameObject* target = step ? step->GetTarget() : nullptr;
                           nlohmann::json where = nullptr;
                           if (target)
                           {
                               const glm::vec3 at = target->GetPosition();
                               where = {at.x, at.y, at.z};
                           }
                           // Wrapping the strings in json gives both branches of each conditional
                           // one type, so a missing step is written as null.
                           _Dump["goal"] = {
                               {"step", step ? nlohmann::json(step->GetGameObject()->GetName()) : nullptr},
                               {"kind", step ? nlohmann::json(step->GetKindName()) : nullptr},
                               {"started", step && step->IsStarted()},
                               {"target", where},
                               {"index", level->GetGoalIndex()},
                               {"count", level->m_GoalSteps.size()},
                               {"done", level->GetReachedCount()},
                               {"progress", level->GetProgression()}};
                       });
