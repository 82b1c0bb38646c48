// Cost of the headless game frame (every system, no GL) on each planet of the game scene while the
// game plays itself: after a warm-up that takes the player into the planet, it times a stretch of play
// at a fixed frame time. The self-playing player's own looks at the state dump are timed apart and
// left out of the game's frame ("ms/frame" and "p99 ms"); "with player ms" keeps them in.
// Then the same on each planet tiled ten times over a ground twice as wide (bubble spots, nodes,
// workers, machines, revivables and enemies, written into a temporary content folder), to show how
// the cost grows with the objects: "us/object" divides the frame by the world objects with game state.
#include "autoplay/GameProgram.h"
#include "platform/app/AppConfig.h"
#include "platform/app/ApplicationRun.h"
#include "platform/app/StateDump.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* c_FrameTime = "0.05";
// The self-playing player stays stuck at planet 1's tray under seed 1: seed 2 plays it through.
constexpr const char* c_Seed = "2";
constexpr int c_WarmUpFrames = 1200; // the first minute of play: the first bubbles are grown
constexpr int c_TimedFrames = 2400;  // the next two minutes, through the middle of planet 1
constexpr int c_Tiles = 10;
constexpr float c_TileSpacing = 50.f; // wider than what a planet's play spreads over
// The level parts that are one of a kind (the goal sequence, the desk, the bonus offers) stay single.
const std::vector<std::string> c_SingleParts = {"Goals", "Desk", "Bonus"};

nlohmann::json ReadJson(const fs::path& _Path)
{
    std::ifstream in(_Path);
    if (!in)
        throw std::runtime_error("cannot read " + _Path.string());
    return nlohmann::json::parse(in);
}

void WriteJson(const fs::path& _Path, const nlohmann::json& _Json)
{
    std::ofstream(_Path) << _Json.dump(1) << "\n";
}

// The "m_Levels" list of the game scene, wherever its component sits.
nlohmann::json* FindLevels(nlohmann::json& _Node)
{
    if (_Node.is_object() && _Node.contains("m_Levels"))
        return &_Node["m_Levels"];
    if (_Node.is_structured())
        for (nlohmann::json& child : _Node)
            if (nlohmann::json* found = FindLevels(child))
                return found;
    return nullptr;
}

fs::path ContentFolder()
{
    return AIRLANDS_CONTENT_DIR;
}

std::vector<std::string> Planets()
{
    nlohmann::json scene = ReadJson(ContentFolder() / "scenes/Game.json");
    nlohmann::json* levels = FindLevels(scene);
    return levels ? levels->get<std::vector<std::string>>() : std::vector<std::string>();
}

// A folder removed with everything in it when it goes.
struct TemporaryFolder
{
    fs::path path;
    explicit TemporaryFolder(const std::string& _Name)
        : path(fs::temp_directory_path() / ("airlands-bench-" + _Name + "-" + std::to_string(getpid())))
    {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
};

// Makes _To a copy of _From made of links, without the files of _Written (paths relative to _From),
// which the caller writes: the folders on their way are real folders.
void LinkAllBut(const fs::path& _From, const fs::path& _To, const std::vector<fs::path>& _Written)
{
    fs::create_directories(_To);
    for (const fs::directory_entry& entry : fs::directory_iterator(_From))
    {
        const fs::path name = entry.path().filename();
        std::vector<fs::path> inside;
        bool written = false;
        for (const fs::path& path : _Written)
            if (*path.begin() == name)
            {
                written = written || path == name;
                if (path != name)
                    inside.push_back(path.lexically_relative(name));
            }
        if (!inside.empty())
            LinkAllBut(entry.path(), _To / name, inside);
        else if (!written)
            fs::create_symlink(entry.path(), _To / name);
    }
}

bool IsSinglePart(const std::string& _Template)
{
    return std::any_of(c_SingleParts.begin(), c_SingleParts.end(),
                       [&](const std::string& _Part) { return _Template.ends_with(_Part); });
}

// The planet _Level (a template path such as "Levels/Level1") with its parts repeated on a grid of
// c_Tiles cells around the original, the ground scaled to hold them.
nlohmann::json TileLevel(nlohmann::json _Level)
{
    nlohmann::json copies = nlohmann::json::array();
    for (const nlohmann::json& child : _Level["children"])
    {
        const std::string part = child.value("template", "");
        if (!part.starts_with("Levels/") || IsSinglePart(part))
            continue;
        for (int tile = 1; tile < c_Tiles; ++tile)
        {
            // Cells of a 4-wide grid centred on the original (tile 0).
            const int cell = tile < 5 ? tile - 1 : tile + 1;
            const float x = (float(cell % 4) - 1.5f) * c_TileSpacing;
            const float z = (float(cell / 4) - 1.f) * c_TileSpacing;
            nlohmann::json copy = child;
            copy["name"] = child.value("name", "Part") + "_" + std::to_string(tile);
            std::vector<float> position = child.value("position", std::vector<float>{0.f, 0.f, 0.f});
            copy["position"] = {position[0] + x, position[1], position[2] + z};
            copies.push_back(copy);
        }
    }
    for (nlohmann::json& copy : copies)
        _Level["children"].push_back(std::move(copy));
    for (nlohmann::json& child : _Level["children"])
        if (child.value("name", "") == "World")
            for (nlohmann::json& world : child["children"])
                if (world.value("name", "") == "Ground")
                    world["scale"] = {2.f, 1.f, 2.f};
    return _Level;
}

// A content folder where planet _Index of the game scene is tiled: its level asset and template are
// written beside the originals, the rest links to the built-in content.
void WriteTiledContent(const fs::path& _Folder, size_t _Index)
{
    const fs::path content = ContentFolder();
    nlohmann::json scene = ReadJson(content / "scenes/Game.json");
    nlohmann::json* levels = FindLevels(scene);
    if (!levels)
        throw std::runtime_error("the game scene lists no m_Levels");
    const std::string level = (*levels)[_Index];
    nlohmann::json asset = ReadJson(content / "assets" / (level + ".json"));
    const std::string prefab = asset["m_LevelPrefab"];
    const fs::path tiledAsset = "assets/" + level + "Tiled.json";
    const fs::path tiledPrefab = "templates/" + prefab + "Tiled.json";
    LinkAllBut(content, _Folder, {"scenes/Game.json", tiledAsset, tiledPrefab});

    WriteJson(_Folder / tiledPrefab, TileLevel(ReadJson(content / "templates" / (prefab + ".json"))));
    asset["m_LevelPrefab"] = prefab + "Tiled";
    WriteJson(_Folder / tiledAsset, asset);
    (*levels)[_Index] = level + "Tiled";
    WriteJson(_Folder / "scenes/Game.json", scene);
}

// The self-playing player, its looks timed so the game's own frame can be told apart.
class TimedDriver : public Engine::InputDriver
{
public:
    TimedDriver(std::unique_ptr<Engine::InputDriver> _Player, Clock::duration& _Spent)
        : m_Player(std::move(_Player)), m_Spent(_Spent)
    {
    }
    std::vector<Engine::ScriptEvent> NextInput() override
    {
        const Clock::time_point start = Clock::now();
        std::vector<Engine::ScriptEvent> input = m_Player->NextInput();
        m_Spent += Clock::now() - start;
        return input;
    }
    void Stop() override { m_Player->Stop(); }
    int GetExitStatus() const override { return m_Player->GetExitStatus(); }

private:
    std::unique_ptr<Engine::InputDriver> m_Player;
    Clock::duration& m_Spent;
};

// What each run measured, for the summary of how the cost grows.
struct Figures
{
    double frame = 0.0; // ms
    size_t objects = 0;
};
std::map<size_t, std::array<std::optional<Figures>, 2>> s_Figures; // by planet: real, tiled

double Milliseconds(Clock::duration _Duration)
{
    return std::chrono::duration<double, std::milli>(_Duration).count();
}

// Plays planet _Index + 1 of the game scene, tiled or as it is.
void PlayPlanet(benchmark::State& _State, size_t _Index, bool _Tiled)
{
    std::optional<TemporaryFolder> content;
    if (_Tiled)
    {
        content.emplace("content");
        try
        {
            WriteTiledContent(content->path, _Index);
        }
        catch (const std::exception& _E)
        {
            _State.SkipWithError((std::string("the tiled level cannot be written: ") + _E.what()).c_str());
            return;
        }
    }
    TemporaryFolder saves("saves");
    std::vector<std::string> args = {"--headless", "--autoplay", "--dt", c_FrameTime, "--seed", c_Seed};
    args.insert(args.end(), {"--level", std::to_string(_Index + 1), "--save-dir", saves.path.string()});
    args.insert(args.end(), {"--log-level", "warning"});
    if (content)
        args.insert(args.end(), {"--content", content->path.string()});
    std::string error;
    std::optional<Engine::CommandLine> options = GameProgram::Configure(args, error);
    if (!options)
    {
        _State.SkipWithError(error.c_str());
        return;
    }
    Clock::duration player{};
    Engine::AppConfig& config = Engine::GetAppConfig();
    config.makeInputDriver = [made = config.makeInputDriver, &player]
    { return std::make_unique<TimedDriver>(made(), player); };

    Engine::ApplicationRun run(*options, Engine::FramePacing::Caller);
    for (int i = 0; i < c_WarmUpFrames; ++i)
        if (!run.Frame())
        {
            _State.SkipWithError("the run ended during the warm-up (see the log)");
            return;
        }
    std::vector<double> frames;
    frames.reserve(c_TimedFrames);
    Clock::duration withPlayer{};
    for (auto _ : _State)
    {
        const Clock::duration before = player;
        const Clock::time_point start = Clock::now();
        if (!run.Frame())
        {
            _State.SkipWithError("the run ended while timed (see the log)");
            break;
        }
        const Clock::duration spent = Clock::now() - start;
        withPlayer += spent;
        frames.push_back(Milliseconds(spent - (player - before)));
        _State.SetIterationTime(std::chrono::duration<double>(spent - (player - before)).count());
    }
    const size_t objects = Engine::DumpState()["objects"].size();
    run.Finish();
    if (frames.empty())
        return;
    double mean = 0.0;
    for (double frame : frames)
        mean += frame;
    mean /= double(frames.size());
    std::sort(frames.begin(), frames.end());
    s_Figures[_Index][_Tiled] = Figures{mean, objects};
    _State.counters["ms/frame"] = mean;
    _State.counters["p99 ms"] = frames[frames.size() * 99 / 100];
    _State.counters["with player ms"] = Milliseconds(withPlayer) / double(frames.size());
    _State.counters["objects"] = double(objects);
    _State.counters["us/object"] = objects ? mean * 1000.0 / double(objects) : 0.0;
}

} // namespace

int main(int _Argc, char** _Argv)
{
    benchmark::Initialize(&_Argc, _Argv);
    std::vector<std::string> planets;
    try
    {
        planets = Planets();
    }
    catch (const std::exception& _E)
    {
        std::fprintf(stderr, "bench_level: the planets cannot be read: %s\n", _E.what());
        return 1;
    }
    for (bool tiled : {false, true})
        for (size_t i = 0; i < planets.size(); ++i)
            benchmark::RegisterBenchmark((std::string(tiled ? "Tiled" : "Planet") + "/" + planets[i]).c_str(),
                                         [i, tiled](benchmark::State& _State)
                                         { PlayPlanet(_State, i, tiled); })
                ->Iterations(c_TimedFrames)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    for (const auto& [index, figures] : s_Figures)
        if (figures[0] && figures[1] && figures[0]->objects && figures[0]->frame > 0.0)
        {
            const double objects = double(figures[1]->objects) / double(figures[0]->objects);
            const double frame = figures[1]->frame / figures[0]->frame;
            std::printf("%s tiled: %.1fx the objects, %.1fx the frame (%.2f of linear growth)\n",
                        planets[index].c_str(), objects, frame, frame / objects);
        }
    benchmark::Shutdown();
    return 0;
}
