/*
 * Compares the card's visibility with the last seen state, so the scene is told once per change,
 * not every frame.
 */
#include "platform/app/AdPause.h"

#include "platform/core/Scene.h"
#include "platform/device/AdSdk.h"
#include "platform/input/Input.h"

namespace Engine
{

void AdPause::Follow(Scene& _Scene)
{
    const bool covered = Ads::GetCard().visible;
    if (covered == m_Covered)
        return;
    m_Covered = covered;
    if (covered)
    {
        // The card takes the finger, as a window losing focus does.
        Input::ReleaseAll();
        _Scene.SendApplicationFocus(false);
        _Scene.SendApplicationPause(true);
        _Scene.GetClock().paused = true;
    }
    else
    {
        // Undoes the steps in reverse, so the clock runs again before components hear of the
        // resume.
        _Scene.GetClock().paused = false;
        _Scene.SendApplicationPause(false);
        _Scene.SendApplicationFocus(true);
    }
}

} // namespace Engine
