// NotificationsManager: schedules the reminder notifications of a launch. Created once per launch
// by the game manager from its template; it survives the reloads of the scene. At its start it
// cancels what the last launch scheduled and schedules three reminders counted from now, each drawn
// from its own pool: after m_NbHourBeforeFirstNotification hours, after 12 and after 36 hours.
#pragma once

#include "frame/SingletonMB.h"
#include "platform/device/Notifications.h"

#include <chrono>
#include <string>
#include <vector>

class NotificationsManager : public SingletonMB<NotificationsManager>
{
public:
    struct Notif
    {
        std::string m_Title;
        std::string m_Content;
        void Reflect(Engine::Reflector& _R);
    };

    static constexpr const char* c_AndroidChannelId = "Android_channel";
    static constexpr int c_MaxHours = 24 * 365;

    // Authored: hours before the first reminder, and the pools of the three reminders.
    int m_NbHourBeforeFirstNotification = 6;
    std::vector<Notif> m_6HourNotifs;
    std::vector<Notif> m_12HourNotifs;
    std::vector<Notif> m_36HourNotifs;

    Engine::Notifications::Channel m_AndroidNotifChannel;

    // Schedules _Title with the text _Desc at now + _HourCount hours + _MinCount minutes (wall clock);
    // _Subtitle is not shown.
    void SendNotification(const std::string& _Title, const std::string& _Subtitle, const std::string& _Desc,
                          int _HourCount, int _MinCount);
    // Cancels every notification of the game still scheduled.
    void CancelNotifications();

    // Whether a game closed for _Away has passed the first reminder: whole hours away reach
    // m_NbHourBeforeFirstNotification. That reminder calls the player back to full machines and
    // houses, so they are full by then. False without a notifications manager.
    static bool IsPastFirstReminder(std::chrono::seconds _Away);

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;
    void Start() override;

private:
    void SendRandom(const std::vector<Notif>& _Pool, int _HourCount);
};
