#include "platform/app/Application.h"

#include "platform/app/AppConfig.h"
#include "platform/content/Content.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/device/AdSdk.h"
#include "platform/input/Input.h"
#include "platform/save/DataFolder.h"
#include "platform/save/SaveError.h"

#include <atomic>
#include <csignal>
#include <cstdio>

namespace Engine
{
namespace
{
std::atomic<bool> s_QuitRequested{false};

void OnSignal(int)
{
    s_QuitRequested = true;
}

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
} // namespace

void RequestApplicationQuit()
{
    s_QuitRequested = true;
}

int RunApplication(const CommandLine& _Options)
{
    SetUpFolders(_Options);
    Random::Seed(_Options.seed);
    s_QuitRequested = false;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    Scene scene;
    scene.SetSceneLoader(Content::LoadSceneFile);
    try
    {
        scene.LoadScene("Game");
        const float dt = _Options.dt.value_or(1.f / 60.f);
        for (uint64_t frame = 0; !_Options.frames || frame < *_Options.frames; ++frame)
        {
            if (s_QuitRequested || scene.IsQuitRequested())
                break;
            Input::BeginFrame();
            Ads::Tick(dt);
            scene.RunFrame(dt);
        }
    }
    catch (const ContentError& _E)
    {
        Log::Error(std::string("Broken content: ") + _E.what());
        return 1;
    }
    Log::Info("Quitting");
    scene.SendApplicationQuit();
    return 0;
}

} // namespace Engine
