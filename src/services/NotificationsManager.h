// NotificationsManager: schedules the reminder notifications of a launch. Created once per launch
// by the game manager from its template; it survives the reloads of the scene.
#pragma once

#include "frame/SingletonMB.h"

class NotificationsManager : public SingletonMB<NotificationsManager>
{
public:
    void Awake() override;
};
