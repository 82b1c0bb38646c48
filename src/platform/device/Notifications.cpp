/*
 * Keeps a list of notifications in memory, mirrors it to a JSON file, and presents entries once
 * their time has come. Schedule, CancelAll, Tick and SetFile change the list in one shared State
 * and then call Store, which rewrites the whole file. Tick takes the due entries out and hands
 * them to Present, which picks the installed presenter, the desktop or the log. SetFile with a
 * path replaces the current list by the stored one, so it belongs before the first Schedule. The
 * state has no lock, so calls must come from one thread.
 */
#include "platform/device/Notifications.h"

#include "platform/app/AppConfig.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/save/DateText.h"
#include "platform/save/SaveError.h"
#include "platform/save/SaveStorage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace Engine::Notifications
{
namespace
{
struct State
{
    std::vector<Channel> channels;
    std::vector<Notification> scheduled;
    std::vector<Notification> shown;
    std::filesystem::path file;
    Presenter presenter;
    // Counts on through CancelAll and SetFile, so an id is not used twice until Reset.
    int nextId = 1;
    std::vector<int> children; // notify-send processes not reaped yet
};

State& S()
{
    static State state;
    return state;
}

using Seconds = std::chrono::seconds;

// The cast drops the fraction: a time 12.9 s after 1970 is stored as 12, so a reloaded
// notification can be due up to a second early.
long long ToUnixSeconds(WallClock::TimePoint _Time)
{
    return std::chrono::duration_cast<Seconds>(_Time.time_since_epoch()).count();
}

std::string Describe(const Notification& _N)
{
    return "\"" + _N.title + "\" (" + _N.channel + ", due " + FormatLocalDateTime(_N.fireTime) + ")";
}

// "due" repeats fireTime for a human reader. FromJson reads neither it nor "id", so editing them
// in the file has no effect.
nlohmann::json ToJson(const Notification& _N)
{
    return {{"id", _N.id},
            {"channel", _N.channel},
            {"title", _N.title},
            {"text", _N.text},
            {"smallIcon", _N.smallIcon},
            {"largeIcon", _N.largeIcon},
            {"fireTime", ToUnixSeconds(_N.fireTime)},
            {"due", FormatLocalDateTime(_N.fireTime)}};
}

// Whole seconds from 1970 to the year 2200: past that a time point would overflow.
constexpr long long c_MaxUnixSeconds = 7'258'118'400;

// A missing or mistyped channel, title, text or fireTime throws, which makes Load reject the file;
// the icons may be absent and are then empty.
Notification FromJson(const nlohmann::json& _J)
{
    const nlohmann::json& fire = _J.at("fireTime");
    // The kind is tested first, so a fraction such as 12.5 is refused instead of being cut to 12.
    // The range test must precede the conversion to a time point below, which would overflow on
    // huge values.
    if (!fire.is_number_integer() || fire.get<long long>() < 0 || fire.get<long long>() > c_MaxUnixSeconds)
        throw JsonTextError("fireTime " + QuoteJson(fire) + " is not a time in seconds from 1970 to 2200");
    Notification n;
    n.channel = _J.at("channel").get<std::string>();
    n.title = _J.at("title").get<std::string>();
    n.text = _J.at("text").get<std::string>();
    n.smallIcon = _J.value("smallIcon", std::string());
    n.largeIcon = _J.value("largeIcon", std::string());
    n.fireTime = WallClock::TimePoint(Seconds(fire.get<long long>()));
    return n;
}

void Store()
{
    State& s = S();
    if (s.file.empty())
        return;
    nlohmann::json list = nlohmann::json::array();
    for (const Notification& n : s.scheduled)
        list.push_back(ToJson(n));
    try
    {
        // Text that is not UTF-8 gets replacement characters: dump would otherwise throw an
        // nlohmann exception, which the SaveError handler below does not catch.
        WriteFileAtomically(s.file,
                            list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    }
    catch (const SaveError& _E)
    {
        Log::Error(std::string("[Notifications] The schedule could not be stored: ") + _E.what());
    }
}

// One bad entry rejects the whole list: the exception leaves the loop and the entries read before
// it are discarded.
std::vector<Notification> Load(const std::filesystem::path& _File)
{
    std::vector<Notification> loaded;
    std::error_code error;
    if (!std::filesystem::exists(_File, error))
        return loaded;
    try
    {
        nlohmann::json list = ParseJsonText(ReadWholeFile(_File));
        if (!list.is_array())
            throw JsonTextError("not a list of notifications");
        for (const nlohmann::json& entry : list)
            loaded.push_back(FromJson(entry));
        return loaded;
    }
    catch (const SaveError& _E)
    {
        Log::Error(std::string("[Notifications] The schedule cannot be read, it is left alone: ") +
                   _E.what());
    }
    catch (const std::exception& _E) // JsonTextError, or a field of the wrong kind (nlohmann)
    {
        std::filesystem::path aside = _File;
        aside += ".damaged";
        // The error-code overload does not throw, so a failed rename cannot escape from this
        // handler.
        std::filesystem::rename(_File, aside, error);
        Log::Error("[Notifications] " + _File.string() + " is damaged (" + CutText(_E.what()) +
                   "), kept aside as " + aside.filename().string() + "; nothing is scheduled");
    }
    return {};
}

// In the browser build the middle branch is compiled out and the last else pairs with the
// presenter test. ShowOnDesktop writes its own log line, so each branch without a presenter logs
// once.
void Present(const Notification& _N)
{
    State& s = S();
    s.shown.push_back(_N);
    if (s.presenter)
        s.presenter(_N);
#ifndef __EMSCRIPTEN__
    else if (!GetAppConfig().headless)
        ShowOnDesktop(_N);
#endif
    else
        Log::Info("[Notifications] Shown " + Describe(_N) + ": " + _N.text);
}

#ifndef __EMSCRIPTEN__
// The first match in PATH order wins; an unset PATH or no match gives an empty string.
std::string FindOnPath(const std::string& _Program)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
    {
        if (folder.empty())
            continue; // an empty entry means the working folder: never run from there
        std::string candidate = folder + "/" + _Program;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

void ReapChildren()
{
    std::vector<int>& children = S().children;
    // WNOHANG keeps the frame from waiting. waitpid gives 0 while the child still runs, so that
    // pid stays; a finished child (its pid) or an error (-1) is dropped from the list.
    std::erase_if(children, [](int _Pid) { return ::waitpid(_Pid, nullptr, WNOHANG) != 0; });
}
#endif
} // namespace

void RegisterChannel(const Channel& _Channel)
{
    std::vector<Channel>& channels = S().channels;
    // Registering an id again replaces the earlier channel and moves it to the end, so ids stay
    // unique in the list.
    std::erase_if(channels, [&](const Channel& _C) { return _C.id == _Channel.id; });
    channels.push_back(_Channel);
}

const std::vector<Channel>& Channels()
{
    return S().channels;
}

int Schedule(Notification _Notification)
{
    State& s = S();
    if (std::none_of(s.channels.begin(), s.channels.end(),
                     [&](const Channel& _C) { return _C.id == _Notification.channel; }))
        Log::Warning("[Notifications] No channel \"" + _Notification.channel + "\" registered for \"" +
                     _Notification.title + "\"");
    _Notification.id = s.nextId++;
    s.scheduled.push_back(std::move(_Notification));
    Log::Info("[Notifications] Scheduled " + Describe(s.scheduled.back()));
    Store();
    // Store only reads the list, so the last entry is still the one added above.
    return s.scheduled.back().id;
}

void CancelAll()
{
    State& s = S();
    if (!s.scheduled.empty())
        Log::Info("[Notifications] Cancelled " + std::to_string(s.scheduled.size()) + " scheduled");
    s.scheduled.clear();
    Store();
}

const std::vector<Notification>& Scheduled()
{
    return S().scheduled;
}

void Tick()
{
    State& s = S();
#ifndef __EMSCRIPTEN__
    ReapChildren();
#endif
    // Read once, so that the early test and the partition agree on what is due.
    const WallClock::TimePoint now = WallClock::Now();
    auto isDue = [&](const Notification& _N) { return _N.fireTime <= now; };
    if (std::none_of(s.scheduled.begin(), s.scheduled.end(), isDue))
        return; // nearly every frame
    // Entries still waiting move to the front and due ones to the back, each group in scheduling
    // order. With now at 10 and fire times 5, 20, 7 the list becomes 20 | 5, 7, and 5 and 7 are
    // shown.
    const auto firstDue = std::stable_partition(s.scheduled.begin(), s.scheduled.end(),
                                                [&](const Notification& _N) { return _N.fireTime > now; });
    std::vector<Notification> due(std::make_move_iterator(firstDue),
                                  std::make_move_iterator(s.scheduled.end()));
    // The due entries leave the list and the file before any is presented. A presenter may
    // therefore call Schedule or CancelAll without disturbing the loop below, which walks its own
    // vector.
    s.scheduled.erase(firstDue, s.scheduled.end());
    Store();
    for (const Notification& n : due)
        Present(n);
}

void SetFile(const std::filesystem::path& _File)
{
    State& s = S();
    s.file = _File;
    // Without a path, the notifications already in memory stay scheduled.
    if (_File.empty())
        return;
    const WallClock::TimePoint now = WallClock::Now();
    s.scheduled.clear();
    for (Notification& n : Load(_File))
    {
        // Ids start afresh in each run, so the stored ones are replaced to avoid clashes with
        // those Schedule hands out.
        n.id = s.nextId++;
        if (n.fireTime <= now)
            Log::Info("[Notifications] Shown while the game was closed: " + Describe(n));
        else
            s.scheduled.push_back(std::move(n));
    }
    // Writes the list back without the entries that have passed, or the next launch would log them
    // again.
    Store();
}

void SetPresenter(Presenter _Presenter)
{
    S().presenter = std::move(_Presenter);
}

bool ShowOnDesktop(const Notification& _Notification)
{
    Log::Info("[Notifications] Shown " + Describe(_Notification) + ": " + _Notification.text);
#ifdef __EMSCRIPTEN__
    return false;
#else
    const std::string program = FindOnPath("notify-send");
    if (program.empty())
        return false;
    // Arguments as a list, no shell: the texts reach the program as they are. "--" ends its options,
    // so a title starting with "-" is a title.
    std::vector<std::string> args = {"notify-send", "--", _Notification.title, _Notification.text};
    // These pointers lead into the strings of args, so args must stay alive and unchanged until
    // posix_spawn returns. The closing null marks the end of the list.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Its output would mix into ours (standard output answers a controlling program).
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, which is why strerror gets the result and not
    // errno. The program path is already complete, so PATH is not searched again.
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
    {
        Log::Warning("[Notifications] " + program + " could not be started: " + std::strerror(failed));
        return false;
    }
    // Kept so that a later Tick can collect the exit status; otherwise finished children would
    // remain as zombies. True means only that the program started, not that it succeeded.
    S().children.push_back(pid);
    return true;
#endif
}

const std::vector<Notification>& Shown()
{
    return S().shown;
}

// Nothing is stored here, so the file on disk keeps the last written schedule. Ids begin at 1
// again.
void Reset()
{
    State& s = S();
#ifndef __EMSCRIPTEN__
    ReapChildren();
#endif
    s = State{};
}

} // namespace Engine::Notifications
