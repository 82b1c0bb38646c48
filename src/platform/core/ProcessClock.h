// How long the process has run: from the moment the system started it (before the libraries were
// loaded and main ran), for the cold start figure. Linux knows the start to a clock tick (10 ms);
// in the browser it counts from when the program's code was set up.
#pragma once

namespace Engine::ProcessClock
{

double MillisecondsSinceStart();

} // namespace Engine::ProcessClock
