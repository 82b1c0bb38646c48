// What the production machines ask of the systems above them: a rewarded video that buys an upgrade.
// The advert manager (AdManager) implements this; the machines find it in the scene and never
// include it.
#pragma once

#include "platform/core/Component.h"

#include <functional>
#include <string>

class IRewardedVideos
{
public:
    virtual ~IRewardedVideos() = default;
    // Plays the video of placement _RVName, then calls exactly one of the callbacks; neither once
    // _Owner is gone.
    virtual void ShowRV(const std::string& _RVName, std::function<void()> _OnRVDisplayed,
                        std::function<void()> _OnRVFailed, Engine::Ref<Engine::Component> _Owner) = 0;
};
