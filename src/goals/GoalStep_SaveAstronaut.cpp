/*
 * Works from each worker's own revived state and keeps no count, so workers already rescued or
 * gone are simply left out. GetTargets lists those still waiting, and an empty list means the task
 * is done.
 */
#include "goals/GoalStep_SaveAstronaut.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "workers/Revivable_Worker.h"

REGISTER_COMPONENT(GoalStep_SaveAstronaut);

void GoalStep_SaveAstronaut::Reflect(Engine::Reflector& _R)
{
    ShownGoalStep::Reflect(_R);
    _R.Field("m_Astronauts", m_Astronauts);
    _R.Field("m_Icon", m_Icon);
}

std::vector<Engine::GameObject*> GoalStep_SaveAstronaut::GetTargets()
{
    std::vector<Engine::GameObject*> waiting;
    for (const Engine::Ref<Revivable_Worker>& ref : m_Astronauts)
        if (Revivable_Worker* worker = ref.Get(); worker && !worker->IsRevived())
            waiting.push_back(worker->GetGameObject());
    return waiting;
}

// Every worker is watched, not only the first: the step ends with the last rescue.
void GoalStep_SaveAstronaut::Watch(Engine::Subscriptions& _Watch)
{
    for (const Engine::Ref<Revivable_Worker>& ref : m_Astronauts)
        if (Revivable_Worker* worker = ref.Get(); worker && !worker->IsRevived())
            _Watch += worker->onRevived.Subscribe(
                [this, worker](bool, bool)
                {
                    RemoveArrow(worker->GetGameObject());
                    // GetTargets is rebuilt here, so a worker must already report IsRevived when
                    // it raises onRevived. With two waiting, the first rescue leaves one listed
                    // and the second completes the step.
                    if (IsTaskDone())
                        Complete();
                });
}
