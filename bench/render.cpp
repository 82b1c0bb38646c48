// Frame time of the reference scene: about 20k flat-shaded, fogged triangles seen from the game's
// camera at 720×1280, drawn offscreen (SDL_VIDEODRIVER=offscreen unless set). It times finished
// frames: offscreen the swap waits for nothing, but the renderer's EndFrame waits for the frame
// before, so each loop costs one frame the GPU has carried out. Also the CPU side
// alone (culling and sorting without GL) and reading a frame back for a screenshot
// (AIRLANDS_RENDER_SHOT=file.png saves it).
#include "platform/app/Window.h"
#include "platform/core/Math.h"
#include "platform/render/Primitives.h"
#include "platform/render/Renderer.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <memory>

namespace
{
using namespace Engine;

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
    for (auto _ : _State)
    {
        DrawFrame(*gpu.renderer, scene, size);
        gpu.window->Swap();
    }
    _State.counters["triangles"] = scene.triangles;
    _State.counters["drawn"] = gpu.renderer->GetFrameStats().m_Triangles;
    _State.counters["draw_calls"] = gpu.renderer->GetFrameStats().m_DrawCalls;
    _State.counters["fps"] = benchmark::Counter(double(_State.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReferenceFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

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

BENCHMARK_MAIN();
