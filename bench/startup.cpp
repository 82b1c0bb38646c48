// Cold start and peak memory of the game itself: each repetition starts the real program, as a
// player would, with a fresh save folder.
//   ColdStart/*   the time from starting the process to its log line "First frame after N ms"
//                 (the frame drawn and finished): the window offscreen with a warm and with an empty
//                 Mesa shader cache, and headless. The time is measured here, from before the
//                 process starts; "logged_ms" is the game's own figure (to the kernel's 10 ms tick).
//   PeakMemory/*  the process's peak resident memory (VmHWM, through wait4) in MB: headless and the
//                 window, for one frame and for a 600-frame walk (PLAY, then the finger steers).
// The aggregates print the median of the repetitions. Pin it to a few cores to cut the noise of a
// shared machine (the game and its renderer threads inherit the mask): taskset -c 0-3 bench_startup.
// AIRLANDS_GAME=path runs another build of the game (to compare before and after).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The walk: PLAY, then the finger holds the joystick and turns it around a few times.
constexpr const char* c_WalkScript = "0.3 click PlayButton\n"
                                     "1 down 0.5 0.7\n"
                                     "1.2 move 0.5 0.55\n"
                                     "3 move 0.65 0.7\n"
                                     "5 move 0.5 0.85\n"
                                     "7 move 0.35 0.7\n"
                                     "9 up\n";

struct RunResult
{
    bool ok = false;
    double firstFrameMs = 0.; // measured here
    double loggedMs = 0.;     // what the game wrote
    double peakMb = 0.;
};

// A folder that is removed with its contents when the run is over.
struct TempFolder
{
    fs::path path;
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "airlands-startup-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!path.empty())
            fs::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

struct RunSettings
{
    bool headless = false;
    int frames = 1;
    std::optional<fs::path> shaderCache; // the Mesa shader cache folder, else the user's
};

RunResult RunGame(const RunSettings& _Settings)
{
    RunResult result;
    TempFolder saves;
    const char* game = std::getenv("AIRLANDS_GAME");
    std::vector<std::string> args = {game && *game ? game : AIRLANDS_BINARY,
                                     "--save-dir",
                                     saves.path.string(),
                                     "--log-level",
                                     "info",
                                     "--frames",
                                     std::to_string(_Settings.frames),
                                     "--dt",
                                     "0.0166667"};
    if (_Settings.headless)
        args.push_back("--headless");
    if (_Settings.frames > 1)
    {
        const fs::path script = saves.path / "walk.txt";
        std::ofstream(script) << c_WalkScript;
        args.insert(args.end(), {"--input-script", script.string()});
    }
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return result;
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0)
    {
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        if (std::FILE* null = std::fopen("/dev/null", "w"))
            dup2(fileno(null), STDOUT_FILENO);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        if (_Settings.shaderCache)
            setenv("MESA_SHADER_CACHE_DIR", _Settings.shaderCache->c_str(), 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    if (pid < 0)
    {
        close(pipeFds[0]);
        return result;
    }
    std::FILE* log = fdopen(pipeFds[0], "r");
    const std::string marker = "First frame after ";
    char line[4096];
    while (std::fgets(line, sizeof(line), log))
    {
        const std::string text(line);
        if (size_t at = text.find(marker); at != std::string::npos && !result.ok)
        {
            result.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            result.loggedMs = std::atof(text.c_str() + at + marker.size());
            result.ok = true;
        }
    }
    std::fclose(log);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.peakMb = double(usage.ru_maxrss) / 1024.; // Linux counts it in KiB
    result.ok = result.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

bool Report(benchmark::State& _State, const RunResult& _Result)
{
    if (!_Result.ok)
    {
        _State.SkipWithError("the game did not start, draw its first frame or exit cleanly");
        return false;
    }
    _State.counters["peak_MB"] = _Result.peakMb;
    _State.counters["logged_ms"] = _Result.loggedMs;
    return true;
}

// Our own cache, filled by one run first: the user's cache may hold anything.
const fs::path& WarmShaderCache()
{
    static TempFolder cache;
    static bool warmed = RunGame({false, 1, cache.path}).ok;
    (void)warmed;
    return cache.path;
}

void BM_ColdStart(benchmark::State& _State, bool _Headless, bool _EmptyCache)
{
    for (auto _ : _State)
    {
        TempFolder emptyCache;
        std::optional<fs::path> cache;
        if (!_Headless)
            cache = _EmptyCache ? emptyCache.path : WarmShaderCache();
        const RunResult result = RunGame({_Headless, 1, cache});
        if (!Report(_State, result))
            break;
        _State.SetIterationTime(result.firstFrameMs / 1000.);
    }
}

// The time column is the whole run's; the figure is peak_MB.
void BM_PeakMemory(benchmark::State& _State, bool _Headless, int _Frames)
{
    for (auto _ : _State)
        if (!Report(_State, RunGame({_Headless, _Frames, WarmShaderCache()})))
            break;
}

void Repeat(benchmark::internal::Benchmark* _Benchmark)
{
    _Benchmark->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true);
}
} // namespace

BENCHMARK_CAPTURE(BM_ColdStart, warm, false, false)->Apply(Repeat)->UseManualTime();
BENCHMARK_CAPTURE(BM_ColdStart, emptyCache, false, true)->Apply(Repeat)->UseManualTime();
BENCHMARK_CAPTURE(BM_ColdStart, headless, true, false)->Apply(Repeat)->UseManualTime();
BENCHMARK_CAPTURE(BM_PeakMemory, headless600, true, 600)->Apply(Repeat)->UseRealTime();
BENCHMARK_CAPTURE(BM_PeakMemory, window1, false, 1)->Apply(Repeat)->UseRealTime();
// A walk takes the better part of a minute on a software renderer: fewer of them.
BENCHMARK_CAPTURE(BM_PeakMemory, window600, false, 600)->Apply(Repeat)->Repetitions(3)->UseRealTime();

BENCHMARK_MAIN();
