// What the bubble spots ask of the systems built above the revival: the level (Level) counts their
// levels as its progression steps, and the in-game HUD (ProgressionView) holds its buttons while a
// bubble grows. The spots find them in the scene and never include them; without one, that part is
// skipped.
#pragma once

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
