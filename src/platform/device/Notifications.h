// The local-notification service: channels, notifications scheduled for a wall-clock time, cancel
// all. Like a phone's, it keeps what is scheduled after the program ends: the list lives in a file
// of the data folder, so the next launch finds it (and cancels or replaces it). A notification that
// falls due while the program runs is shown by the presenter — on a desktop with a notification
// daemon through `notify-send` (found on PATH, run without a shell), else in the log; headless and
// in the browser in the log. One that fell due while the program was closed is logged at the next
// start as shown then. Everything that passes is recorded for tests.
#pragma once

#include "platform/core/WallClock.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Engine::Notifications
{

struct Channel
{
    std::string id;
    std::string name;
    std::string description;
    int importance = 3; // 0 (none) to 4 (high), a phone's scale
};

struct Notification
{
    int id = 0; // given by Schedule
    std::string channel;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    WallClock::TimePoint fireTime;
};

void RegisterChannel(const Channel& _Channel);
const std::vector<Channel>& Channels();

// Schedules _Notification (its id is ignored) and returns its id. A notification on a channel
// never registered is still scheduled, with a warning, as a phone would put it on a default one.
int Schedule(Notification _Notification);
// Cancels every scheduled notification.
void CancelAll();
// What is scheduled and not shown yet, in order of scheduling.
const std::vector<Notification>& Scheduled();

// Shows and removes the notifications due by WallClock::Now(). Called by the application each frame.
void Tick();

// The file that keeps the schedule between runs: read now (notifications due meanwhile are logged as
// shown and dropped; a damaged file is logged and set aside as "<file>.damaged"), written at every
// change. An empty path keeps everything in memory only.
void SetFile(const std::filesystem::path& _File);

// Who shows a due notification; none installed: the desktop's or the log's (see above).
using Presenter = std::function<void(const Notification&)>;
void SetPresenter(Presenter _Presenter);
// The desktop presenter: runs "notify-send -- TITLE TEXT" when notify-send is on PATH (its output
// discarded), and logs the notification either way. False when no program could be started.
bool ShowOnDesktop(const Notification& _Notification);

// Every notification shown while running, in order.
const std::vector<Notification>& Shown();
// Back to a fresh service with no file and the default presenter (tests).
void Reset();

} // namespace Engine::Notifications
