/*
 * Forwards time queries and settings to the clock of the current scene. No time is kept here, so
 * values follow whichever scene is current, and a setting changes that scene's clock alone.
 */
#include "platform/core/Time.h"

#include "platform/core/Scene.h"

namespace Engine::Time
{

double Now()
{
    return Scene::Current().GetClock().time;
}
float Delta()
{
    return Scene::Current().GetClock().delta;
}
double RealNow()
{
    return Scene::Current().GetClock().realTime;
}
float RealDelta()
{
    return Scene::Current().GetClock().realDelta;
}
float Scale()
{
    return Scene::Current().GetClock().scale;
}
void SetScale(float _Scale)
{
    // A negative scale is stored as 0, so game time can stop but not run backwards.
    Scene::Current().GetClock().scale = _Scale < 0.f ? 0.f : _Scale;
}
uint64_t FrameCount()
{
    return Scene::Current().GetClock().frameCount;
}
int TargetFrameRate()
{
    return Scene::Current().GetClock().targetFrameRate;
}
void SetTargetFrameRate(int _FramesPerSecond)
{
    Scene::Current().GetClock().targetFrameRate = _FramesPerSecond;
}

} // namespace Engine::Time
