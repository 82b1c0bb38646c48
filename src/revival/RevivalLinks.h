// What the revivables ask of the systems built above the revival: the level (Level) counts the bubble
// spots' levels as its progression steps and its rescued workers, and the in-game HUD (ProgressionView)
// holds its buttons while a bubble grows and flashes its worker counter. They are found in the scene
// and never included; without one, that part is skipped.
#pragma once

#include <glm/glm.hpp>

// The level's progression: every level of every bubble spot is one step.
class ILevelSteps
{
public:
    virtual ~ILevelSteps() = default;
    // A spot's share: _CurrentStep of its _StepCount levels are inflated already.
    virtual void RegisterSteps(int _CurrentStep, int _StepCount) = 0;
    // One more level inflated.
    virtual void UnlockStep() = 0;
};

// The HUD's buttons take no touches while the camera zooms out over a growing bubble.
class IGrowthHud
{
public:
    virtual ~IGrowthHud() = default;
    virtual void EnableButtons(bool _Enable) = 0;
};

// The level's rescued workers: the spaceship leaves only once every one of them is rescued.
class IWorkerGoal
{
public:
    virtual ~IWorkerGoal() = default;
    virtual bool IsWorkerGoalValidated() const = 0;
};

// The HUD's rescued-worker counter: the level shows and counts it, the spaceship flashes it when
// workers are still missing.
class IWorkerHud
{
public:
    virtual ~IWorkerHud() = default;
    virtual void EnableWorkerCounter(bool _Enable) = 0;
    virtual void SetWorkerCount(int _Count, int _Total) = 0;
    virtual void PlayWorkerPulse(const glm::vec4& _Color) = 0;
};
