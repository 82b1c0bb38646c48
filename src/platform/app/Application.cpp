/*
 * Hands the run to outside commands or loops here; Frame does the pacing, so the loop body stays
 * empty.
 */
#include "platform/app/Application.h"

#include "platform/app/ApplicationRun.h"
#include "platform/app/Control.h"

namespace Engine
{

int RunApplication(const CommandLine& _Options)
{
    if (_Options.control)
        return RunControlled(_Options);
    ApplicationRun run(_Options, FramePacing::Sleep);
    while (run.Frame())
    {
    }
    return run.Finish();
}

} // namespace Engine
