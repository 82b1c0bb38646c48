// The game as a controllable process (--control): commands come on standard input, one a line,
// and each gets one answer line on standard output, so any program can play step by step.
//   frames N                   run N frames; "ok <frame> <time>" once they ran
//   down X Y, move X Y, up,    input as in an input script line without its time, applied from
//   tap X Y, click NAME,       the next frame; "ok"
//   key NAME
//   state                      the state dump as one JSON line
//   quit                       the saves are stored, then "ok", exit
// A bad command answers "error <what>" and the game goes on; the end of input quits like quit.
// The game runs only while a frames command runs, with a fixed frame time, so a run repeats exactly.
// Standard output carries nothing but the answers: whatever else writes to it lands on stderr.
#pragma once

#include "platform/app/CommandLine.h"

namespace Engine
{

// Returns the process exit status, as RunApplication does.
int RunControlled(const CommandLine& _Options);

} // namespace Engine
