// RunApplication in the browser: the saves folder is the browser's IndexedDB storage (IDBFS),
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

// Writes the saves folder back to IndexedDB; a request while one is running follows it.
EM_JS(void, airlands_sync_saves, (), {
    var saves = Module.airlandsSaves = Module.airlandsSaves || {busy : false, again : false, synced : 0};
    function sync()
    {
        saves.busy = true;
        FS.syncfs(
            false, function(err) {
                saves.busy = false;
                if (err)
                    console.error('The saves could not be written to the browser storage: ' + err);
                else
                    saves.synced++;
                if (saves.again)
                {
                    saves.again = false;
                    sync();
                }
            });
    }
    if (saves.busy)
        saves.again = true;
    else
        sync();
});

// Mounts the saves folder on IndexedDB and starts the game once the stored saves are read in.
EM_JS(void, airlands_mount_saves, (const char* _Folder), {
    FS.mount(IDBFS, {}, UTF8ToString(_Folder));
    FS.syncfs(
        true, function(err) {
            if (err)
                console.error('The saves could not be read from the browser storage: ' + err);
            _airlands_start();
        });
});

namespace Engine
{
namespace
{
CommandLine s_Options;
std::unique_ptr<ApplicationRun> s_Run;
std::chrono::steady_clock::time_point s_Start;
bool s_ReadyReported = false;
bool s_Stopped = false;

void SyncSaves()
{
    airlands_sync_saves();
}

void Stop()
{
    if (s_Stopped)
        return;
    s_Stopped = true;
    emscripten_cancel_main_loop();
    s_Run->Finish();
    SyncSaves();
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
        SyncSaves();
}

int RunApplication(const CommandLine& _Options)
{
    s_Options = _Options;
    s_Start = std::chrono::steady_clock::now();
    std::filesystem::path folder =
        _Options.saveDir.empty() ? DefaultDataFolder() : std::filesystem::path(_Options.saveDir);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    airlands_mount_saves(folder.c_str());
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
