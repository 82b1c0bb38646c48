#include "platform/app/Application.h"

#include "platform/app/AppConfig.h"
#include "platform/app/InputScript.h"
#include "platform/app/StateDump.h"
#include "platform/app/Window.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioService.h"
#include "platform/content/Content.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/AdSdk.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/SceneRenderer.h"
#include "platform/save/DataFolder.h"
#include "platform/save/SaveError.h"
#include "platform/ui/Button.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIRect.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

namespace Engine
{
namespace
{
std::atomic<bool> s_QuitRequested{false};

void OnSignal(int)
{
    s_QuitRequested = true;
}

// The screen a headless run pretends to have (portrait 9:16).
constexpr glm::ivec2 c_HeadlessScreen{540, 960};

void SetUpFolders(const CommandLine& _Options)
{
    AppConfig& config = GetAppConfig();
    config.headless = _Options.headless;
    config.dataFolder =
        _Options.saveDir.empty() ? DefaultDataFolder() : std::filesystem::path(_Options.saveDir);
    config.contentFolder = _Options.contentDir.empty() ? std::filesystem::path(AIRLANDS_CONTENT_DIR)
                                                       : std::filesystem::path(_Options.contentDir);

    Log::SetMinimumLevel(_Options.logLevel);
    try
    {
        CreateFolders(config.dataFolder);
        // One log per run; the previous one is kept beside it.
        std::filesystem::path log = config.dataFolder / "airlands.log";
        std::error_code ignored;
        std::filesystem::rename(log, config.dataFolder / "airlands.previous.log", ignored);
        Log::SetFile(log.string());
    }
    catch (const SaveError& _E)
    {
        Log::Error(std::string("The data folder cannot be used, nothing will be saved: ") + _E.what());
    }
    Content::SetRoot(config.contentFolder);
}

// Window events become input, pause, focus and quit. Returns false when the window asks to close.
bool HandleWindowEvents(Window& _Window, Scene& _Scene)
{
    bool keepRunning = true;
    for (const WindowEvent& e : _Window.PumpEvents())
    {
        switch (e.m_Type)
        {
        case WindowEventType::PointerDown:
            Input::PointerPressed(e.m_Position);
            break;
        case WindowEventType::PointerMove:
            Input::PointerMoved(e.m_Position);
            break;
        case WindowEventType::PointerUp:
            Input::PointerReleased(e.m_Position);
            break;
        case WindowEventType::KeyDown:
        case WindowEventType::KeyUp:
            Input::KeyChanged(ToString(e.m_Key), e.m_Type == WindowEventType::KeyDown);
            break;
        case WindowEventType::FocusGained:
        case WindowEventType::FocusLost:
        {
            bool focused = e.m_Type == WindowEventType::FocusGained;
            if (!focused)
                Input::ReleaseAll();
            _Scene.SendApplicationFocus(focused);
            break;
        }
        case WindowEventType::Minimised:
        case WindowEventType::Restored:
            _Scene.SendApplicationPause(e.m_Type == WindowEventType::Minimised);
            break;
        case WindowEventType::Resized:
            break;
        case WindowEventType::Quit:
            keepRunning = false;
            break;
        }
    }
    Input::SetScreenSize(glm::vec2(_Window.GetDrawableSize()));
    return keepRunning;
}

// The screen centre of the visible button whose object is named _Name.
std::optional<glm::vec2> FindButtonOnScreen(const std::string& _Name);

std::optional<InputScript> LoadInputScript(const std::string& _Path, std::string& _Error)
{
    std::ifstream in(_Path, std::ios::binary);
    if (!in)
    {
        _Error = "cannot read the input script " + _Path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::optional<std::vector<ScriptEvent>> events = ParseInputScript(text.str(), _Error);
    if (!events)
    {
        _Error = _Path + ": " + _Error;
        return std::nullopt;
    }
    return InputScript(std::move(*events), FindButtonOnScreen);
}

bool WriteStateDump(const std::string& _Path)
{
    std::ofstream out(_Path, std::ios::binary | std::ios::trunc);
    out << DumpState().dump(2) << "\n";
    if (!out)
        Log::Error("The state dump could not be written to " + _Path);
    return bool(out);
}

std::optional<glm::vec2> FindButtonOnScreen(const std::string& _Name)
{
    for (UI::Button* button : Scene::Current().FindObjectsOfType<UI::Button>())
    {
        if (button->GetGameObject()->GetName() != _Name || !button->IsEffectivelyInteractable())
            continue;
        if (UI::UIRect* rect = button->GetGameObject()->GetComponent<UI::UIRect>())
        {
            std::array<glm::vec3, 4> corners = rect->GetWorldCorners();
            return glm::vec2((corners[0] + corners[2]) * 0.5f);
        }
    }
    return std::nullopt;
}
} // namespace

void RequestApplicationQuit()
{
    s_QuitRequested = true;
}

int RunApplication(const CommandLine& _Options)
{
    std::optional<InputScript> script;
    if (!_Options.inputScript.empty())
    {
        std::string error;
        script = LoadInputScript(_Options.inputScript, error);
        if (!script)
        {
            std::fprintf(stderr, "airlands: %s\n", error.c_str());
            return 2;
        }
    }
    SetUpFolders(_Options);
    Random::Seed(_Options.seed);
    s_QuitRequested = false;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    std::unique_ptr<Window> window;
    if (!_Options.headless)
    {
        window = Window::Create();
        if (!window)
        {
            Log::Error("No window could be opened (run with --headless to play without one)");
            return 1;
        }
    }
    // The renderer lives in the window's context and goes before it.
    std::unique_ptr<Renderer> renderer =
        window ? std::make_unique<Renderer>(window->GetGlLoader()) : std::make_unique<Renderer>();
    std::optional<UI::GpuScope> uiGpu;
    if (window)
        uiGpu.emplace(window->GetGlLoader());
    SceneRenderer sceneRenderer;
    AudioDevice audio(GetAppConfig().contentFolder / "audio",
                      window ? AudioOutput::Default : AudioOutput::None);
    SetAudioDevice(&audio);
    if (!window)
        Input::SetScreenSize(glm::vec2(c_HeadlessScreen));

    Scene scene;
    scene.SetSceneLoader(Content::LoadSceneFile);
    uint64_t frame = 0;
    bool screenshotFailed = false;
    Subscription render = scene.onRender.Subscribe(
        [&]
        {
            glm::ivec2 size = window ? window->GetDrawableSize() : c_HeadlessScreen;
            if (window)
                window->BeginFrame();
            renderer->BeginFrame(size);
            sceneRenderer.Render(scene, *renderer, size);
            Camera* camera = Camera::GetMain();
            CameraView view = camera ? camera->GetView() : CameraView{};
            view.m_ScreenSize = size;
            UI::Render(view, size);
            renderer->EndFrame();
            if (window && !_Options.screenshot.empty() && _Options.frames && frame + 1 == *_Options.frames)
            {
                screenshotFailed = !window->SaveScreenshot(_Options.screenshot);
                if (screenshotFailed)
                    Log::Error("The screenshot could not be written to " + _Options.screenshot);
            }
        });

    using Clock = std::chrono::steady_clock;
    try
    {
        scene.LoadScene("Game");
        Clock::time_point last = Clock::now();
        for (; !_Options.frames || frame < *_Options.frames; ++frame)
        {
            if (s_QuitRequested || scene.IsQuitRequested())
                break;
            Input::BeginFrame();
            if (window && !HandleWindowEvents(*window, scene))
                break;
            if (script)
                script->Apply(Time::Now(), Input::GetScreenSize());

            Clock::time_point now = Clock::now();
            float measured = std::chrono::duration<float>(now - last).count();
            last = now;
            float dt = _Options.dt.value_or(window ? measured : 1.f / 60.f);
            Ads::Tick(dt);
            UI::ProcessInput();
            scene.RunFrame(dt);
            if (window)
            {
                window->Swap();
                // Pace to the target frame rate where the swap does not wait for the display.
                auto budget = std::chrono::duration<float>(1.f / float(std::max(1, Time::TargetFrameRate())));
                auto spent = Clock::now() - now;
                if (spent < budget)
                    std::this_thread::sleep_for(budget - spent);
            }
        }
    }
    catch (const ContentError& _E)
    {
        Log::Error(std::string("Broken content: ") + _E.what());
        SetAudioDevice(nullptr);
        return 1;
    }
    Log::Info("Quitting");
    scene.SendApplicationQuit();
    bool dumpFailed = !_Options.dumpState.empty() && !WriteStateDump(_Options.dumpState);
    SetAudioDevice(nullptr);
    return screenshotFailed || dumpFailed ? 1 : 0;
}

} // namespace Engine
