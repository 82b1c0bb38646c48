/*
 * Plans the reminders of a launch and answers whether an absence was long enough to reach the
 * first of them. Awake registers the channel, then Start clears the old schedule and draws one
 * entry from each pool. Each draw goes through SendNotification, which turns an hour count into a
 * wall-clock time and hands the result to the device layer. Validate keeps the authored pools and
 * the first delay within what those steps rely on, and a state section lists what is scheduled for
 * inspection.
 */
#include "services/NotificationsManager.h"

#include "platform/app/StateDump.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Random.h"
#include "platform/save/DateText.h"

REGISTER_COMPONENT(NotificationsManager);

using namespace Engine;

// What the device has scheduled (the reminders of this launch), in the order they were scheduled.
REGISTER_STATE_SECTION(
    notifications,
    [](nlohmann::json& _Dump)
    {
        nlohmann::json list = nlohmann::json::array();
        // One reading of the clock serves the whole list, so the dueInSeconds values can be
        // compared with each other. Fractions of a second are cut off, and a time already past
        // would give a negative number.
        const WallClock::TimePoint now = WallClock::Now();
        for (const Notifications::Notification& n : Notifications::Scheduled())
            list.push_back({{"channel", n.channel},
                            {"title", n.title},
                            {"due", FormatLocalDateTime(n.fireTime)},
                            {"dueInSeconds",
                             std::chrono::duration_cast<std::chrono::seconds>(n.fireTime - now).count()}});
        _Dump["notifications"] = list;
    });

namespace
{
// Returns the first problem found in the pool, or an empty string when it is usable. The index in
// the message counts from 0, as in m_6HourNotifs[0].
std::string CheckPool(const char* _Field, const std::vector<NotificationsManager::Notif>& _Pool)
{
    if (_Pool.empty())
        return std::string(_Field) + ": at least one reminder is needed";
    for (size_t i = 0; i < _Pool.size(); ++i)
        if (_Pool[i].m_Title.empty() || _Pool[i].m_Content.empty())
            return std::string(_Field) + "[" + std::to_string(i) + "]: a reminder needs a title and a text";
    return {};
}
} // namespace

void NotificationsManager::Notif::Reflect(Reflector& _R)
{
    _R.Field("m_Title", m_Title);
    _R.Field("m_Content", m_Content);
}

void NotificationsManager::Reflect(Reflector& _R)
{
    _R.Field("m_NbHourBeforeFirstNotification", m_NbHourBeforeFirstNotification);
    _R.Field("m_6HourNotifs", m_6HourNotifs);
    _R.Field("m_12HourNotifs", m_12HourNotifs);
    _R.Field("m_36HourNotifs", m_36HourNotifs);
}

std::string NotificationsManager::Validate() const
{
    // Zero or fewer hours would remind the player of the game while playing it.
    if (m_NbHourBeforeFirstNotification < 1 || m_NbHourBeforeFirstNotification > c_MaxHours)
        return "m_NbHourBeforeFirstNotification: " + std::to_string(m_NbHourBeforeFirstNotification) +
               " must be from 1 to " + std::to_string(c_MaxHours) + " hours";
    // The pools are all checked before the loop starts, but only the first error in this order is
    // reported.
    for (std::string error :
         {CheckPool("m_6HourNotifs", m_6HourNotifs), CheckPool("m_12HourNotifs", m_12HourNotifs),
          CheckPool("m_36HourNotifs", m_36HourNotifs)})
        if (!error.empty())
            return error;
    return {};
}

void NotificationsManager::Awake()
{
    // The flag goes on the root of the hierarchy, so the whole tree this component sits in is kept
    // across a reload.
    GetGameObject()->GetRoot()->SetSurvivesReload(true);
    // The id must be the one SendNotification writes into each notification, since Android ties a
    // notification to its channel by id. Registering in Awake puts the channel in place before
    // Start schedules anything.
    m_AndroidNotifChannel = {c_AndroidChannelId, "Default android channel", "Generic notifications", 4};
    Notifications::RegisterChannel(m_AndroidNotifChannel);
}

void NotificationsManager::Start()
{
    // Cancelling has to come first: CancelAll would otherwise remove the new reminders too, and
    // without it those of the last launch would add to them.
    CancelNotifications();
    SendRandom(m_6HourNotifs, m_NbHourBeforeFirstNotification);
    SendRandom(m_12HourNotifs, 12);
    SendRandom(m_36HourNotifs, 36);
}

void NotificationsManager::SendRandom(const std::vector<Notif>& _Pool, int _HourCount)
{
    if (_Pool.empty())
        return; // a manager made in code; content always has its pools
    // The pool size is passed as the upper bound, so the index relies on Range leaving that bound
    // out. The empty pool was turned away above, as it has no entry to draw.
    const Notif& notif = _Pool[size_t(Random::Range(0, int32_t(_Pool.size())))];
    SendNotification(notif.m_Title, "", notif.m_Content, _HourCount, 0);
}

void NotificationsManager::SendNotification(const std::string& _Title, const std::string&,
                                            const std::string& _Desc, int _HourCount, int _MinCount)
{
    Notifications::Notification notification;
    notification.channel = c_AndroidChannelId;
    notification.title = _Title;
    notification.text = _Desc;
    notification.smallIcon = "small_icon";
    notification.largeIcon = "large_icon";
    // Counted from the moment of the call on the wall clock, so the time goes on running while the
    // game is closed. A call at 10:00 with 6 hours and 0 minutes is due at 16:00.
    notification.fireTime =
        WallClock::Now() + std::chrono::hours(_HourCount) + std::chrono::minutes(_MinCount);
    Notifications::Schedule(std::move(notification));
}

void NotificationsManager::CancelNotifications()
{
    Notifications::CancelAll();
}

bool NotificationsManager::IsPastFirstReminder(std::chrono::seconds _Away)
{
    // The cast drops the started hour. With a first delay of 6, an absence of 5 h 59 min counts as
    // 5 and gives false, while exactly 6 h gives true.
    const NotificationsManager* manager = Instance();
    return manager && std::chrono::duration_cast<std::chrono::hours>(_Away).count() >=
                          manager->m_NbHourBeforeFirstNotification;
}
