// GoalStep_ZoomOut: asks the player to zoom the camera out with the HUD's zoom button (its tutorial
// arrow shows meanwhile). Done already once the zoom button was ever used; zooming back in keeps it
// running.
//
//   {"type": "GoalStep_ZoomOut", "m_Wording": "Zoom out to see the planet"}
#pragma once

#include "goals/ShownGoalStep.h"

class GoalStep_ZoomOut : public ShownGoalStep
{
protected:
    bool IsTaskDone() override;
    void Watch(Engine::Subscriptions& _Watch) override;
    void OnShown() override;
    void OnHidden() override;
};
