/*
 * Completes when the desk instance raises onReached; without an instance when Watch runs, nothing
 * is subscribed.
 */
#include "goals/GoalStep_GoToDesk.h"

#include "platform/content/Registry.h"
#include "upgrades/Desk_Character.h"

REGISTER_COMPONENT(GoalStep_GoToDesk);

void GoalStep_GoToDesk::Watch(Engine::Subscriptions& _Watch)
{
    if (Desk_Character* desk = Desk_Character::Instance())
        _Watch += desk->onReached.Subscribe([this] { Complete(); });
}
