// Application: runs the game — sets up the data folder, the log, the content and the random seed,
// loads the first scene (AppConfig.h) and drives frames until the frame limit, a quit request or a
// signal (with --control, the frames commands drive them: Control.h). Pause, focus and quit reach the
// components as application messages; quitting runs the quit handlers (the saves are stored) before the scene
// is torn down.
#pragma once

#include "platform/app/CommandLine.h"

namespace Engine
{

// Returns the process exit status: 0, or 1 when the content cannot be loaded.
int RunApplication(const CommandLine& _Options);

// Asks the running application to quit after the current frame (signal-safe).
void RequestApplicationQuit();

} // namespace Engine
