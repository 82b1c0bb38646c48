/*
 * Registers both result views and implements the reload they share.
 */
#include "ui/ResultViews.h"

#include "platform/content/Registry.h"

REGISTER_COMPONENT(SuccessView);
REGISTER_COMPONENT(FailureView);

void ReloadGame()
{
    Engine::Scene::Current().LoadScene("Game");
}
