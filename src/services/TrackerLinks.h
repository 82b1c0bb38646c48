// What the analytics tracker meets above it. The economy, the revivables and the bubble spots send
// their progression events through IProgressionTracker, the offers their suggested videos through
// IRVTracker (TrackerManager implements both; tests put fakes in their place); the game manager, which
// lives above the tracker, tells it the play time and the level played through ITrackedGame.
#pragma once

#include <string>

class IProgressionTracker
{
public:
    virtual ~IProgressionTracker() = default;
    virtual void SendProgressionEvent(const std::string& _EventName) = 0;
};

class IRVTracker
{
public:
    virtual ~IRVTracker() = default;
    // A rewarded video is offered to the player.
    virtual void SuggestRV(const std::string& _RVName) = 0;
};

class ITrackedGame
{
public:
    virtual ~ITrackedGame() = default;
    // The player's total play time in seconds.
    virtual float GetLevelDuration() const = 0;
    // The 1-based number of the level being played.
    virtual int GetPlayedLevel() const = 0;
};
