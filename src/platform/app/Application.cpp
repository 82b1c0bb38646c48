#include "platform/app/Application.h"

#include "platform/app/ApplicationRun.h"

namespace Engine
{

int RunApplication(const CommandLine& _Options)
{
    ApplicationRun run(_Options, FramePacing::Sleep);
    while (run.Frame())
    {
    }
    return run.Finish();
}

} // namespace Engine
