/*
 * Completes on the camera's zoom button event and keeps the HUD's zoom arrow on between OnShown
 * and OnHidden. The camera's remembered use of the button lets the step end at its start.
 */
#include "goals/GoalStep_ZoomOut.h"

#include "camera/MainCamera.h"
#include "goals/GoalLinks.h"
#include "platform/content/Registry.h"

REGISTER_COMPONENT(GoalStep_ZoomOut);

bool GoalStep_ZoomOut::IsTaskDone()
{
    const MainCamera* camera = GetMainCamera();
    return camera && camera->HasZoomButtonBeenUsed();
}

void GoalStep_ZoomOut::Watch(Engine::Subscriptions& _Watch)
{
    if (MainCamera* camera = GetMainCamera())
        _Watch += camera->onZoomButtonUsed.Subscribe(
            [this](bool _ZoomStatus)
            {
                // False means zoomed out; true leaves the step waiting.
                if (!_ZoomStatus)
                    Complete();
            });
}

void GoalStep_ZoomOut::OnShown()
{
    if (IGoalHud* hud = GetGoalHud())
        hud->EnableZoomArrow(true);
}

void GoalStep_ZoomOut::OnHidden()
{
    if (IGoalHud* hud = GetGoalHud())
        hud->EnableZoomArrow(false);
}
