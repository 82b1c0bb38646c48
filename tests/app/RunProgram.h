// Runs the game binary with arguments and collects its exit status and output.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

struct ProgramResult
{
    int status = -1;
    std::string output; // stdout and stderr together
};

inline ProgramResult RunProgram(const std::string& _Arguments, const std::string& _Environment = "")
{
    std::string command = _Environment + " " + std::string(AIRLANDS_BINARY) + " " + _Arguments + " 2>&1";
    ProgramResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}
