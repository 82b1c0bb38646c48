// What the goal steps ask of the systems built above them: the goal view (GoalView) shows the running
// step's text and offers the replay of its camera pan, the in-game HUD (ProgressionView) shows the
// level's progress and the tutorial arrows on its buttons, the desk screen (DeskView) points at what
// to buy or sell, the game manager tells the play time and
// the tracker hears the tutorial and mission events. The steps and the level find them in the scene
// and never include them; without one, that part is skipped.
#pragma once

#include "platform/core/Event.h"

#include <string>

class UpgradeData;

// The goal text of the running step and its replay button.
class IGoalView
{
public:
    virtual ~IGoalView() = default;
    // Raised by the replay button with true: the running step pans to its place again.
    Engine::Event<bool> onReplayPanCamera;

    // The text with its marks: "%n" breaks the line (at once), "%v" and "%i" wait for the calls below.
    virtual void SetWording(const std::string& _Wording) = 0;
    // Fills the first "%v" left with _Value.
    virtual void SetWordingValue(int _Value) = 0;
    // Fills the first "%i" left with the icon of the sprite named _Name.
    virtual void SetWordingIcon(const std::string& _Name) = 0;
    virtual void ShowGoal() = 0;
    virtual void HideGoal() = 0;
    // The replay button may be used: cleared by every pan a step starts, set again when its return
    // pan ends.
    virtual void CanReplayPanCam(bool _CanReplay) = 0;
    virtual bool CanReplayPanCam() const = 0;
};

// The HUD's part in the goals: the level's progress bar and the tutorial arrows on the buttons.
class IGoalHud
{
public:
    virtual ~IGoalHud() = default;
    virtual void SetProgression(float _Value) = 0;
    virtual void PlayProgressBar(float _FromValue, float _ToValue) = 0;
    virtual void EnableDeskArrow(bool _Enable) = 0;
    virtual void EnableZoomArrow(bool _Enable) = 0;
};

// The desk screen's tutorial arrows.
class IGoalDeskView
{
public:
    virtual ~IGoalDeskView() = default;
    // Over the button of _UpgradeData.
    virtual void EnableUpgradeArrow(bool _Enabled, const UpgradeData* _UpgradeData) = 0;
    // Over the shop's sell button.
    virtual void EnableSellArrow(bool _Enabled) = 0;
};
