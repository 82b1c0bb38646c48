// Opening a web address in the device's browser: a platform service. The local implementation
// records and logs each request and launches nothing, so tests and headless runs stay inside the
// game; the records let tests see what was asked for.
#pragma once

#include <string>
#include <vector>

namespace Engine::Browser
{

// Asks to open _Url; false (logged as a warning) for an address that is not http or https.
bool OpenUrl(const std::string& _Url);

// Every accepted address, in order.
const std::vector<std::string>& Requests();
void ResetRecords();

} // namespace Engine::Browser
