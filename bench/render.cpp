// Finished frames of two scenes at 720×1280 offscreen (SDL_VIDEODRIVER=offscreen unless set), each
// timed iteration ending with glFinish, so it measures what the GPU carried out, not what was
// submitted:
// - the reference scene: about 20k flat-shaded, fogged triangles seen from the game's camera;
// - planet 1 as a player sees it: the game's own scene from content/, played by the autoplayer first
//   (headless, two minutes of game time, into a scratch save: half the planet revived), then opened
//   in the window and PLAY pressed, the UI drawn. Its frame is the whole game frame, the game's
//   update included (a small part of it).
// Both are printed with their ratio at the end. Also the CPU side alone of the reference (culling and
// sorting without GL) and reading a frame back for a screenshot (AIRLANDS_RENDER_SHOT=file.png saves it).
#include "autoplay/Autoplay.h"
#include "game/GameManager.h"
#include "platform/app/AppConfig.h"
#include "platform/app/ApplicationRun.h"
#include "platform/app/Window.h"
#include "platform/core/Math.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

namespace
{
using namespace Engine;
using Clock = std::chrono::steady_clock;

// Milliseconds per finished frame, by scene, for the ratio printed at the end.
std::optional<double> s_ReferenceMs, s_PlanetMs;

// CPU time of the whole process, the renderer's threads included: on a shared machine it moves less
// than the wall clock does.
double ProcessCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

struct ReferenceScene
{
    std::vector<Mesh> meshes;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<DrawItem> items;
    RenderView view;
    RenderEnvironment environment;
    int triangles = 0;

    ReferenceScene()
    {
        meshes.push_back(MakeBox({60, 0.2f, 60}, {0.54f, 0.5f, 0.46f, 1}));
        meshes.push_back(MakeSphere(glm::vec3(1.2f), 16, 8, {0.5f, 0.78f, 0.42f, 1}));
        meshes.push_back(MakeCylinder({0.4f, 2.f, 0.4f}, 12, {0.43f, 0.39f, 0.36f, 1}));
        meshes.push_back(MakeCone({1.f, 1.5f, 1.f}, 12, {0.31f, 0.63f, 0.35f, 1}));
        meshes.push_back(MakeTorus({1.f, 0.3f, 1.f}, 0.6f, 16, 8, {0.25f, 0.79f, 0.84f, 1}));
        materials.push_back(std::make_unique<Material>("Lit"));
        materials.push_back(std::make_unique<Material>("Lit"));
        materials[1]->SetColour("_EmissionColor", {0.05f, 0.05f, 0.f, 1});

        items.push_back({&meshes[0], materials[0].get(), glm::mat4(1.f), 0, 0});
        triangles += int(meshes[0].GetTriangleCount());
        view.m_Camera.m_Position = {0.f, 12.f, -14.f};
        view.m_Camera.m_Rotation = EulerDegrees({52.f, 0.f, 0.f});
        view.m_Camera.m_FieldOfView = 40.f;
        view.m_Camera.m_ScreenSize = {720.f, 1280.f};
        // Props packed over the visible ground, the far ones deep in the fog.
        for (int i = 0; triangles < 20000 && i < 100000; ++i)
        {
            glm::vec3 position(float(i % 24) * 0.55f - 6.3f, 0.6f, float(i / 24) * 0.9f - 11.f);
            glm::vec3 screen = view.m_Camera.WorldToScreenPoint(position);
            if (screen.x < 0.f || screen.x > 720.f || screen.y < 0.f || screen.y > 1280.f)
                continue;
            const Mesh& mesh = meshes[1 + items.size() % 4];
            items.push_back(
                {&mesh, materials[items.size() % 2].get(), glm::translate(glm::mat4(1.f), position), 0, 0});
            triangles += int(mesh.GetTriangleCount());
        }
        environment.m_Fog = {true, {0.725f, 0.639f, 0.659f, 1.f}, 14.f, 24.f};
    }
};

struct Gpu
{
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;

    Gpu()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowSettings settings;
        settings.m_Size = {720, 1280};
        settings.m_Hidden = true;
        settings.m_VSync = false;
        window = Window::Create(settings);
        if (window)
            renderer = std::make_unique<Renderer>(window->GetGlLoader());
    }
    ~Gpu()
    {
        renderer.reset();
        window.reset();
    }
};

void DrawFrame(Renderer& _Renderer, const ReferenceScene& _Scene, const glm::ivec2& _Size)
{
    _Renderer.BeginFrame(_Size);
    _Renderer.Draw(_Scene.view, _Scene.items, _Scene.environment);
    _Renderer.EndFrame();
}

void BM_ReferenceFrame(benchmark::State& _State)
{
    Gpu gpu;
    if (!gpu.renderer || !gpu.renderer->HasGpu())
    {
        _State.SkipWithError("no offscreen GL window");
        return;
    }
    ReferenceScene scene;
    const glm::ivec2 size = gpu.window->GetDrawableSize();
    DrawFrame(*gpu.renderer, scene, size); // uploads and shader compiles happen once
    gpu.window->Swap();
    const Clock::time_point start = Clock::now();
    const double cpuStart = ProcessCpuMs();
    for (auto _ : _State)
    {
        DrawFrame(*gpu.renderer, scene, size);
        gpu.renderer->Finish();
        gpu.window->Swap();
    }
    s_ReferenceMs =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count() / double(_State.iterations());
    _State.counters["cpu_ms_all_threads"] = (ProcessCpuMs() - cpuStart) / double(_State.iterations());
    _State.counters["triangles"] = scene.triangles;
    _State.counters["drawn"] = gpu.renderer->GetFrameStats().m_Triangles;
    _State.counters["draw_calls"] = gpu.renderer->GetFrameStats().m_DrawCalls;
    _State.counters["fps"] = benchmark::Counter(double(_State.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReferenceFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// A scratch data folder for the planet's save, removed at the end.
struct ScratchFolder
{
    std::filesystem::path m_Path;
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "airlands-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_Path = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, ignored);
    }
};

// The game as main sets it up, with the autoplayer; null (with _Error) on a bad line.
std::unique_ptr<ApplicationRun> StartGame(const std::vector<std::string>& _Args, std::string& _Error)
{
    AppConfig& config = GetAppConfig();
    config.windowTitle = "Airlands";
    config.firstScene = "Game";
    config.extraOptions = {GameManager::LevelOption(), Autoplay::Option()};
    config.makeInputDriver = nullptr; // the run before may have installed the autoplayer
    std::optional<CommandLine> options = ParseCommandLine(_Args, _Error, config.extraOptions);
    if (!options || !Autoplay::Install(*options, _Error))
        return nullptr;
    return std::make_unique<ApplicationRun>(*options, FramePacing::Caller);
}

// Game seconds the autoplayer plays headless before the window opens: most of planet 1 revived,
// its ship not yet gone (the goal after that is the planet map).
constexpr int c_HeadlessFrames = 2400;
constexpr const char* c_HeadlessDt = "0.05";
// Window frames before timing: the menu's PLAY pressed, the goal's camera pan over and the camera
// settled behind the astronaut.
constexpr int c_WarmUpFrames = 300;

void BM_PlanetFrame(benchmark::State& _State)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ScratchFolder data;
    std::string error;
    const std::vector<std::string> headless = {
        "--autoplay", "--save-dir", data.m_Path.string(), "--log-level",
        "error",      "--headless", "--frames",           std::to_string(c_HeadlessFrames),
        "--dt",       c_HeadlessDt};
    if (std::unique_ptr<ApplicationRun> run = StartGame(headless, error))
    {
        while (run->Frame())
            ;
        if (run->Finish() != 0)
            error = "the headless autoplay run failed (see the log above)";
    }
    // In the window a tap on PLAY and nothing more: the autoplayer would take a rewarded offer now and
    // then, and time the advert's card instead of the planet.
    const std::filesystem::path script = data.m_Path / "play.txt";
    std::ofstream(script) << "0.5 click PlayButton\n";
    std::vector<std::string> window = {
        "--save-dir", data.m_Path.string(), "--log-level", "error", "--input-script", script.string(),
        "--size",     "720x1280",           "--fps",       "0",     "--dt",           "0.0166667"};
    std::unique_ptr<ApplicationRun> run = error.empty() ? StartGame(window, error) : nullptr;
    for (int i = 0; run && i < c_WarmUpFrames; ++i)
        if (!run->Frame())
            error = "the game stopped while warming up";
    if (!run || !error.empty())
    {
        _State.SkipWithError(error.empty() ? "no game window" : error.c_str());
        return;
    }
    run->WaitForGpu();
    const Clock::time_point start = Clock::now();
    const double cpuStart = ProcessCpuMs();
    for (auto _ : _State)
    {
        if (!run->Frame())
        {
            _State.SkipWithError("the game stopped");
            break;
        }
        run->WaitForGpu();
    }
    s_PlanetMs =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count() / double(_State.iterations());
    _State.counters["cpu_ms_all_threads"] = (ProcessCpuMs() - cpuStart) / double(_State.iterations());
    _State.counters["fps"] = benchmark::Counter(double(_State.iterations()), benchmark::Counter::kIsRate);
    run->Finish();
}
// One run of fixed length: setting the planet up takes seconds.
BENCHMARK(BM_PlanetFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

void BM_ReferenceFrameCpuOnly(benchmark::State& _State)
{
    Renderer renderer; // no GL: culling and sorting only
    ReferenceScene scene;
    for (auto _ : _State)
        DrawFrame(renderer, scene, {720, 1280});
    _State.counters["items"] = double(scene.items.size());
}
BENCHMARK(BM_ReferenceFrameCpuOnly)->Unit(benchmark::kMicrosecond);

void BM_ReadFrame(benchmark::State& _State)
{
    Gpu gpu;
    if (!gpu.window)
    {
        _State.SkipWithError("no offscreen GL window");
        return;
    }
    ReferenceScene scene;
    DrawFrame(*gpu.renderer, scene, gpu.window->GetDrawableSize());
    for (auto _ : _State)
        benchmark::DoNotOptimize(gpu.window->ReadPixels());
    // AIRLANDS_RENDER_SHOT=file.png keeps a picture of the reference scene.
    if (const char* path = std::getenv("AIRLANDS_RENDER_SHOT"))
        gpu.window->SaveScreenshot(path);
}
BENCHMARK(BM_ReadFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int _Argc, char** _Argv)
{
    benchmark::Initialize(&_Argc, _Argv);
    if (benchmark::ReportUnrecognizedArguments(_Argc, _Argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (s_ReferenceMs && s_PlanetMs)
        std::printf("finished frame: planet %.2f ms, reference %.2f ms, planet / reference %.2fx\n",
                    *s_PlanetMs, *s_ReferenceMs, *s_PlanetMs / *s_ReferenceMs);
    return 0;
}
