#include "platform/app/Control.h"

#include "platform/app/ApplicationRun.h"
#include "platform/app/InputScript.h"
#include "platform/app/StateDump.h"
#include "platform/core/MessageText.h"
#include "platform/core/Time.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace Engine
{
namespace
{
// Commands are a few words; a line without end (a device such as /dev/zero) is not kept whole.
constexpr size_t c_MaxCommandBytes = 4096;
// How long one wait for a command lasts before the window's events are looked at again.
constexpr int c_WaitMilliseconds = 50;

// The answers get their own copy of standard output, and standard output itself is sent to stderr:
// a library that prints cannot break a line a program is reading.
class AnswerChannel
{
public:
    AnswerChannel()
    {
        std::fflush(stdout);
        int copy = ::dup(STDOUT_FILENO);
        m_Out = copy >= 0 ? ::fdopen(copy, "w") : nullptr;
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
        // A reader gone away makes the writes fail instead of killing the game before it stores.
        std::signal(SIGPIPE, SIG_IGN);
    }
    ~AnswerChannel()
    {
        if (!m_Out)
            return;
        std::fflush(stdout);
        ::dup2(::fileno(m_Out), STDOUT_FILENO);
        std::fclose(m_Out);
    }
    AnswerChannel(const AnswerChannel&) = delete;
    AnswerChannel& operator=(const AnswerChannel&) = delete;

    void Write(const std::string& _Line)
    {
        if (!m_Out)
            return;
        std::fwrite(_Line.data(), 1, _Line.size(), m_Out);
        std::fputc('\n', m_Out);
        std::fflush(m_Out);
    }

private:
    std::FILE* m_Out = nullptr;
};

// Lines from a file descriptor, waiting no longer than asked, so the window stays alive meanwhile.
class CommandReader
{
public:
    enum class Result
    {
        Line,
        TooLong, // a line longer than c_MaxCommandBytes, dropped
        Waiting,
        End
    };

    explicit CommandReader(int _Fd) : m_Fd(_Fd) {}

    Result Next(std::string& _Line, int _TimeoutMilliseconds)
    {
        for (;;)
        {
            size_t end = m_Buffer.find('\n');
            if (end != std::string::npos)
            {
                bool tooLong = m_Dropping || end > c_MaxCommandBytes;
                _Line = m_Buffer.substr(0, end);
                m_Buffer.erase(0, end + 1);
                m_Dropping = false;
                if (!_Line.empty() && _Line.back() == '\r')
                    _Line.pop_back();
                return tooLong ? Result::TooLong : Result::Line;
            }
            if (m_Buffer.size() > c_MaxCommandBytes)
            {
                m_Dropping = true;
                m_Buffer.clear();
            }
            if (m_Ended)
            {
                if (m_Buffer.empty() && !m_Dropping)
                    return Result::End;
                m_Buffer += '\n'; // the last line counts without its newline
                continue;
            }
            // A signal ends the poll (EINTR): back to the caller, which sees the quit request,
            // rather than into a read that would wait for the next command.
            pollfd ready{m_Fd, POLLIN, 0};
            if (::poll(&ready, 1, _TimeoutMilliseconds) <= 0)
                return Result::Waiting;
            char chunk[4096];
            ssize_t n = ::read(m_Fd, chunk, sizeof(chunk));
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                return Result::Waiting;
            if (n <= 0)
                m_Ended = true;
            else
                m_Buffer.append(chunk, size_t(n));
        }
    }

private:
    int m_Fd;
    std::string m_Buffer;
    bool m_Dropping = false;
    bool m_Ended = false;
};

// Runs one command and returns its answer; _Quit is set by "quit", which the caller carries out.
std::string Execute(ApplicationRun& _Run, const std::string& _Line, int _Number, bool& _Quit)
{
    std::istringstream in(_Line);
    std::string word;
    in >> word;
    auto unexpected = [&]() -> std::string
    {
        std::string extra;
        return in >> extra ? "error unexpected \"" + CutText(extra) + "\"" : std::string();
    };
    if (word == "frames")
    {
        std::string value;
        uint64_t count = 0;
        if (!(in >> value) || !ParseWholeNumber(value, count) || count == 0)
            return "error frames needs a positive whole number, not \"" + CutText(value) + "\"";
        if (std::string error = unexpected(); !error.empty())
            return error;
        for (uint64_t i = 0; i < count && _Run.Frame(); ++i)
        {
        }
        return "ok " + std::to_string(Time::FrameCount()) + " " + nlohmann::json(Time::Now()).dump();
    }
    if (word == "state" || word == "quit")
    {
        if (std::string error = unexpected(); !error.empty())
            return error;
        _Quit = word == "quit";
        return _Quit ? "ok" : DumpState().dump();
    }
    std::string error;
    std::optional<ScriptEvent> event = ParseScriptAction(_Line, error);
    if (!event)
        return "error " + error;
    event->line = _Number;
    _Run.QueueInput(std::move(*event));
    return "ok";
}
} // namespace

int RunControlled(const CommandLine& _Options)
{
    // Taken before the run starts: setting up the window and the sound may print.
    AnswerChannel answers;
    ApplicationRun run(_Options, FramePacing::Caller);
    CommandReader commands(STDIN_FILENO);
    int number = 0;
    // A run that could not start (broken content) answers nothing: its status and stderr say why.
    while (run.DeliverWindowEvents())
    {
        std::string line;
        CommandReader::Result result = commands.Next(line, c_WaitMilliseconds);
        if (result == CommandReader::Result::End)
            break;
        if (result == CommandReader::Result::Waiting)
            continue;
        ++number;
        if (result == CommandReader::Result::TooLong)
        {
            answers.Write("error a command is at most " + std::to_string(c_MaxCommandBytes) + " bytes");
            continue;
        }
        bool quit = false;
        std::string answer = Execute(run, line, number, quit);
        if (quit)
        {
            // "ok" once the saves are stored: the caller may start the next run at once.
            int status = run.Finish();
            answers.Write(answer);
            return status;
        }
        answers.Write(answer);
    }
    return run.Finish();
}

} // namespace Engine
