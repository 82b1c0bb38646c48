#include "platform/app/ApplicationRun.h"

#include "platform/app/AdPause.h"
#include "platform/app/AppConfig.h"
#include "platform/app/Application.h"
#include "platform/app/InputScript.h"
#include "platform/app/StateDump.h"
#include "platform/app/Window.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioService.h"
#include "platform/content/Content.h"
#include "platform/core/ProcessClock.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/device/AdSdk.h"
#include "platform/device/Analytics.h"
#include "platform/device/Notifications.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/scene/Camera.h"
#include "platform/render/scene/ModelMesh.h"
#include "platform/render/scene/SceneRenderer.h"
#include "platform/save/DataFolder.h"
#include "platform/save/SaveError.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIRect.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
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
    config.extraValues = _Options.extra;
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
        Notifications::SetFile(config.dataFolder / "notifications.json");
        Analytics::SetFile(config.dataFolder / "analytics.jsonl");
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

// Scripts are a few lines; a device such as /dev/zero would never end.
constexpr size_t c_MaxScriptBytes = 1 << 20;

std::optional<InputScript> LoadInputScript(const std::string& _Path, std::string& _Error)
{
    std::error_code error;
    std::ifstream in;
    if (std::filesystem::is_regular_file(_Path, error))
        in.open(_Path, std::ios::binary);
    if (!in.is_open())
    {
        _Error = "cannot read the input script " + _Path + " (it must be a readable file)";
        return std::nullopt;
    }
    std::string text(c_MaxScriptBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    if (text.size() > c_MaxScriptBytes)
    {
        _Error =
            "the input script " + _Path + " is larger than " + std::to_string(c_MaxScriptBytes) + " bytes";
        return std::nullopt;
    }
    std::optional<std::vector<ScriptEvent>> events = ParseInputScript(text, _Error);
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
    out.flush(); // a full disk shows only once the buffer is written
    if (!out)
        Log::Error("The state dump could not be written to " + _Path);
    return bool(out);
}

// The files written at the end need their folder: a missing one is found before the first frame.
bool CheckOutputFolder(const char* _Option, const std::string& _Path, std::string& _Error)
{
    std::filesystem::path folder = std::filesystem::path(_Path).parent_path();
    std::error_code error;
    if (_Path.empty() || folder.empty() || std::filesystem::is_directory(folder, error))
        return true;
    _Error = std::string(_Option) + ": no folder " + folder.string();
    return false;
}

// The screen centre (pixels) of a button a finger can press now.
std::optional<glm::vec2> PressableCenter(UI::Button& _Button)
{
    UI::UIRect* rect = _Button.GetGameObject()->GetComponent<UI::UIRect>();
    if (!rect || !_Button.IsEffectivelyInteractable())
        return std::nullopt;
    std::array<glm::vec3, 4> corners = rect->GetWorldCorners();
    const glm::vec3 center = (corners[0] + corners[2]) * 0.5f;
    // A world canvas's corners are world positions: the camera shows where they are on the screen.
    const UI::Canvas* canvas = rect->GetGameObject()->GetComponentInParent<UI::Canvas>();
    if (!canvas || canvas->GetMode() != UI::CanvasMode::WorldSpace)
        return glm::vec2(center);
    const Camera* camera = Camera::GetMain();
    if (!camera)
        return std::nullopt;
    const glm::vec3 screen = camera->WorldToScreenPoint(center);
    if (!(screen.z > 0.f))
        return std::nullopt;
    return glm::vec2(screen);
}

std::optional<glm::vec2> FindButtonOnScreen(const std::string& _Name)
{
    for (UI::Button* button : Scene::Current().FindObjectsOfType<UI::Button>())
        if (button->GetGameObject()->GetName() == _Name)
            if (std::optional<glm::vec2> center = PressableCenter(*button))
                return center;
    return std::nullopt;
}
} // namespace

// Where the pressable buttons are, as fractions of the screen from its top left (the input scripts'
// coordinates): browser tests tap them there.
REGISTER_STATE_SECTION(buttons,
                       [](nlohmann::json& _Dump)
                       {
                           nlohmann::json buttons = nlohmann::json::object();
                           const glm::vec2 screen = Input::GetScreenSize();
                           if (Scene::HasCurrent() && screen.x > 0.f && screen.y > 0.f)
                               for (UI::Button* button : Scene::Current().FindObjectsOfType<UI::Button>())
                                   if (std::optional<glm::vec2> center = PressableCenter(*button))
                                       buttons[button->GetGameObject()->GetName()] = {
                                           center->x / screen.x, 1.f - center->y / screen.y};
                           _Dump["buttons"] = buttons;
                       });

void RequestApplicationQuit()
{
    s_QuitRequested = true;
}

struct ApplicationRun::State
{
    CommandLine options;
    FramePacing pacing = FramePacing::Sleep;
    std::optional<int> failed; // the exit status once setting up or a frame went wrong
    bool over = false;
    std::optional<InputScript> script;
    std::unique_ptr<InputDriver> driver; // the player inside the program, when it plays by itself
    int driverStatus = 0;                // its exit status once it gave up
    AdPause adPause;
    // Torn down in reverse: the renderer lives in the window's context and goes before it.
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::optional<UI::GpuScope> uiGpu;
    std::unique_ptr<SceneRenderer> sceneRenderer;
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<Scene> scene;
    Subscription render;
    uint64_t frame = 0;
    bool screenshotFailed = false;
    std::chrono::steady_clock::time_point last;

    void Render()
    {
        glm::ivec2 size = window ? window->GetDrawableSize() : options.size.value_or(c_HeadlessScreen);
        if (window)
            window->BeginFrame();
        renderer->BeginFrame(size);
        // Without GL nothing is drawn, so culling and sorting for it would be thrown away; the
        // cameras still take the screen size for their world-to-screen conversions.
        if (renderer->HasGpu())
            sceneRenderer->Render(*scene, *renderer, size);
        else
            Camera::SetScreenSize(size);
        Camera* camera = Camera::GetMain();
        CameraView view = camera ? camera->GetView() : CameraView{};
        view.m_ScreenSize = size;
        UI::Render(view, size);
        renderer->EndFrame();
        if (window && !options.screenshot.empty() && options.frames && frame + 1 == *options.frames)
        {
            screenshotFailed = !window->SaveScreenshot(options.screenshot);
            if (screenshotFailed)
                Log::Error("The screenshot could not be written to " + options.screenshot);
        }
    }

    // The cold start figure: the first frame counts once the GPU has finished it, not when queued.
    void ReportColdStart() const
    {
        if (renderer)
            renderer->Finish();
        Log::Info("First frame after " + std::to_string(std::lround(ProcessClock::MillisecondsSinceStart())) +
                  " ms");
    }

    bool QuitAsked() const { return s_QuitRequested || scene->IsQuitRequested(); }

    void Fail(const ContentError& _E)
    {
        Log::Error(std::string("Broken content: ") + _E.what());
        SetAudioDevice(nullptr);
        failed = 1;
    }
};

ApplicationRun::ApplicationRun(const CommandLine& _Options, FramePacing _Pacing)
    : m_State(std::make_unique<State>())
{
    State& s = *m_State;
    s.options = _Options;
    s.pacing = _Pacing;
    std::string error;
    if (!_Options.inputScript.empty())
        s.script = LoadInputScript(_Options.inputScript, error);
    else if (_Options.control || GetAppConfig().makeInputDriver)
        s.script.emplace(std::vector<ScriptEvent>(), FindButtonOnScreen);
    if ((!_Options.inputScript.empty() && !s.script) ||
        !CheckOutputFolder("--dump-state", _Options.dumpState, error) ||
        !CheckOutputFolder("--screenshot", _Options.screenshot, error))
    {
        std::fprintf(stderr, "airlands: %s\n%s", error.c_str(), Usage(GetAppConfig().extraOptions).c_str());
        s.failed = 2;
        return;
    }
    // The clock first: the notifications' file is judged by it (what fell due while closed).
    WallClock::SetOffset(std::chrono::seconds(_Options.clockOffset));
    SetUpFolders(_Options);
    Random::Seed(_Options.seed);
    s_QuitRequested = false;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGHUP, OnSignal); // a closed terminal: quit politely too, the saves are stored

    if (!_Options.headless)
    {
        WindowSettings settings;
        settings.m_Title = GetAppConfig().windowTitle;
        settings.m_Size = _Options.size.value_or(settings.m_Size);
        // An asked frame rate is ours to pace: the display's would cap it.
        settings.m_VSync = !_Options.fps;
        s.window = Window::Create(settings);
        if (!s.window)
        {
            Log::Error("No window could be opened (run with --headless to play without one)");
            s.failed = 1;
            return;
        }
    }
    s.renderer =
        s.window ? std::make_unique<Renderer>(s.window->GetGlLoader()) : std::make_unique<Renderer>();
    if (s.window)
        s.uiGpu.emplace(s.window->GetGlLoader());
    s.sceneRenderer = std::make_unique<SceneRenderer>();
    s.audio = std::make_unique<AudioDevice>(GetAppConfig().contentFolder / "audio",
                                            s.window ? AudioOutput::Default : AudioOutput::None);
    SetAudioDevice(s.audio.get());
    if (!s.window)
        Input::SetScreenSize(glm::vec2(_Options.size.value_or(c_HeadlessScreen)));

    s.scene = std::make_unique<Scene>();
    s.scene->SetSceneLoader(
        [](Scene& _Scene, const std::string& _Name)
        {
            ModelCacheHold hold;
            Content::LoadSceneFile(_Scene, _Name);
        });
    s.render = s.scene->onRender.Subscribe([&s] { s.Render(); });
    try
    {
        UI::Sprites::LoadContentSets();
        s.scene->LoadScene(GetAppConfig().firstScene);
        if (GetAppConfig().makeInputDriver)
            s.driver = GetAppConfig().makeInputDriver();
    }
    catch (const ContentError& _E)
    {
        s.Fail(_E);
    }
    s.last = std::chrono::steady_clock::now();
}

ApplicationRun::~ApplicationRun()
{
    if (m_State->audio)
        SetAudioDevice(nullptr);
}

bool ApplicationRun::Frame()
{
    using Clock = std::chrono::steady_clock;
    State& s = *m_State;
    if (s.failed || s.over)
        return false;
    if ((s.options.frames && s.frame >= *s.options.frames) || s.QuitAsked())
    {
        s.over = true;
        return false;
    }
    try
    {
        Input::BeginFrame();
        if (s.window && !HandleWindowEvents(*s.window, *s.scene))
        {
            s.over = true;
            return false;
        }
        if (s.driver && s.script)
        {
            for (ScriptEvent& e : s.driver->NextInput())
                s.script->Add(std::move(e));
            if ((s.driverStatus = s.driver->GetExitStatus()) != 0)
            {
                s.over = true;
                return false;
            }
        }
        // Real time: a script can still close an advert card while game time stands behind it.
        if (s.script)
            s.script->Apply(Time::RealNow(), Input::GetScreenSize());

        Clock::time_point now = Clock::now();
        float measured = std::chrono::duration<float>(now - s.last).count();
        s.last = now;
        // Under control the run must repeat exactly, so the window's frames take the fixed time too.
        float dt = s.options.dt.value_or(s.window && !s.options.control ? measured : 1.f / 60.f);
        Ads::Tick(dt);
        Notifications::Tick();
        UI::ProcessInput();
        s.adPause.Follow(*s.scene);
        s.scene->RunFrame(dt);
        if (s.window)
            s.window->Swap();
        if (s.frame == 0)
            s.ReportColdStart();
        const int fps = s.options.fps ? int(*s.options.fps) : Time::TargetFrameRate();
        if (s.window && s.pacing == FramePacing::Sleep && fps > 0)
        {
            // Pace to the target frame rate where the swap does not wait for the display.
            auto budget = std::chrono::duration<float>(1.f / float(fps));
            auto spent = Clock::now() - now;
            if (spent < budget)
                std::this_thread::sleep_for(budget - spent);
        }
    }
    catch (const ContentError& _E)
    {
        s.Fail(_E);
        return false;
    }
    ++s.frame;
    return true;
}

bool ApplicationRun::DeliverWindowEvents()
{
    State& s = *m_State;
    if (s.failed || s.over)
        return false;
    if (s.QuitAsked() || (s.window && !HandleWindowEvents(*s.window, *s.scene)))
        s.over = true;
    return !s.over;
}

void ApplicationRun::QueueInput(ScriptEvent _Event)
{
    if (m_State->driver)
        m_State->driver->Stop();
    if (m_State->script)
        m_State->script->Add(std::move(_Event));
}

void ApplicationRun::WaitForGpu()
{
    if (m_State->renderer)
        m_State->renderer->Finish();
}

int ApplicationRun::Finish()
{
    State& s = *m_State;
    if (s.failed)
        return *s.failed;
    Log::Info("Quitting");
    s.scene->SendApplicationQuit();
    bool dumpFailed = !s.options.dumpState.empty() && !WriteStateDump(s.options.dumpState);
    SetAudioDevice(nullptr);
    s.failed = s.driverStatus != 0 ? s.driverStatus : s.screenshotFailed || dumpFailed ? 1 : 0;
    return *s.failed;
}

} // namespace Engine
