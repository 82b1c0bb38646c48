// Runs the game binary with --control through two pipes: commands are written to its standard input,
// answers read from its standard output a line at a time; its standard error goes to a file.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class ControlledProgram
{
public:
    ControlledProgram(const std::string& _Arguments, const std::filesystem::path& _ErrorFile)
    {
        std::signal(SIGPIPE, SIG_IGN); // a game that died fails the test, not the test program
        int in[2], out[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            return;
        std::string command =
            "exec " + std::string(AIRLANDS_BINARY) + " --control " + _Arguments + " 2>" + _ErrorFile.string();
        m_Pid = ::fork();
        if (m_Pid == 0)
        {
            std::signal(SIGPIPE, SIG_DFL); // as a shell would start it
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            ::close(in[1]);
            ::close(out[0]);
            ::execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        m_In = in[1];
        m_Out = out[0];
    }
    ~ControlledProgram()
    {
        CloseInput();
        CloseOutput();
        Wait();
    }
    ControlledProgram(const ControlledProgram&) = delete;
    ControlledProgram& operator=(const ControlledProgram&) = delete;

    // Sends one command and returns its answer ("" when none came).
    std::string Send(const std::string& _Command)
    {
        Write(_Command + "\n");
        return ReadLine();
    }
    void Write(const std::string& _Bytes)
    {
        if (m_In >= 0)
        {
            EXPECT_EQ(::write(m_In, _Bytes.data(), _Bytes.size()), ssize_t(_Bytes.size()));
        }
    }
    // The next line of standard output without its newline; "" at the end or after a minute of silence.
    std::string ReadLine()
    {
        for (;;)
        {
            if (size_t end = m_Buffer.find('\n'); end != std::string::npos)
            {
                std::string line = m_Buffer.substr(0, end);
                m_Buffer.erase(0, end + 1);
                return line;
            }
            pollfd ready{m_Out, POLLIN, 0};
            char chunk[65536];
            ssize_t n = ::poll(&ready, 1, 60000) == 1 ? ::read(m_Out, chunk, sizeof(chunk)) : -1;
            if (n <= 0)
                return std::exchange(m_Buffer, {});
            m_Buffer.append(chunk, size_t(n));
        }
    }
    void CloseInput() { Close(m_In); }
    void CloseOutput() { Close(m_Out); }
    // Waits for the exit and returns the status; -1 when it did not exit normally or within a
    // minute (then it is killed).
    int Wait()
    {
        if (m_Pid <= 0)
            return m_Status;
        int raw = 0;
        pid_t done = 0;
        for (int i = 0; i < 6000 && (done = ::waitpid(m_Pid, &raw, WNOHANG)) == 0; ++i)
            ::usleep(10000);
        if (done == 0)
        {
            ::kill(m_Pid, SIGKILL);
            ::waitpid(m_Pid, &raw, 0);
        }
        m_Status = done == m_Pid && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        m_Pid = -1;
        return m_Status;
    }
    void Signal(int _Signal) { ::kill(m_Pid, _Signal); }

private:
    static void Close(int& _Fd)
    {
        if (_Fd >= 0)
            ::close(_Fd);
        _Fd = -1;
    }

    pid_t m_Pid = -1;
    int m_In = -1;
    int m_Out = -1;
    int m_Status = -1;
    std::string m_Buffer;
};
