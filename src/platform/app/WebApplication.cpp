// RunApplication in the browser: the saves folder lives in the browser's storage (WebSaves.js),
// read in before the game starts and written back at the store moments (page hidden, focus lost,
// page gone) and when the run ends. Frames come from the browser's animation frames. Pages and
// tests read the live state through airlands_state_dump().
#include "platform/app/Application.h"
#include "platform/app/ApplicationRun.h"
#include "platform/app/StateDump.h"
#include "platform/app/WebPage.h"
#include "platform/core/Log.h"
#include "platform/save/DataFolder.h"

#include <emscripten.h>

#include <chrono>
#include <memory>
#include <string>

// In WebSaves.js.
extern "C" void airlands_mount_saves(const char* _Folder);
extern "C" void airlands_store_saves(const char* _Folder);

namespace Engine
{
namespace
{
CommandLine s_Options;
std::string s_SavesFolder;
std::unique_ptr<ApplicationRun> s_Run;
std::chrono::steady_clock::time_point s_Start;
bool s_ReadyReported = false;
bool s_Stopped = false;

void StoreSaves()
{
    airlands_store_saves(s_SavesFolder.c_str());
}

void Stop()
{
    if (s_Stopped)
        return;
    s_Stopped = true;
    emscripten_cancel_main_loop();
    s_Run->Finish();
    StoreSaves();
}

void Tick()
{
    if (!s_Run->Frame())
    {
        Stop();
        return;
    }
    if (!s_ReadyReported)
    {
        s_ReadyReported = true;
        auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s_Start);
        Log::Info("Ready: first frame " + std::to_string(ms.count()) + " ms after start");
    }
}
} // namespace

void WebPage::DeliverUrgentEvents()
{
    if (s_Run && !s_Run->DeliverWindowEvents())
        Stop();
    else
        StoreSaves();
}

int RunApplication(const CommandLine& _Options)
{
    s_Options = _Options;
    s_Start = std::chrono::steady_clock::now();
    std::filesystem::path folder =
        _Options.saveDir.empty() ? DefaultDataFolder() : std::filesystem::path(_Options.saveDir);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    s_SavesFolder = folder.string();
    airlands_mount_saves(s_SavesFolder.c_str());
    // Returning keeps the page's runtime alive; the frames run from the browser.
    return 0;
}

} // namespace Engine

extern "C" EMSCRIPTEN_KEEPALIVE void airlands_start()
{
    using namespace Engine;
    s_Run = std::make_unique<ApplicationRun>(s_Options, FramePacing::Caller);
    emscripten_set_main_loop(&Tick, 0, false);
}

// The state dump as JSON text, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* airlands_state_dump()
{
    static std::string text;
    if (!Engine::s_Run)
        return "{}";
    text = Engine::DumpState().dump();
    return text.c_str();
}
