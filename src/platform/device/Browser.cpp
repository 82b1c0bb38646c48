/*
 * Checks an address's prefix, then records and logs the request; a refused address leaves no
 * record.
 */
#include "platform/device/Browser.h"

#include "platform/core/Log.h"

namespace Engine::Browser
{
namespace
{
std::vector<std::string>& RequestList()
{
    // A function-local static is built on first use, so requests work even during another file's
    // static initialization.
    static std::vector<std::string> requests;
    return requests;
}

bool IsWebAddress(const std::string& _Url)
{
    return _Url.starts_with("https://") || _Url.starts_with("http://");
}
} // namespace

bool OpenUrl(const std::string& _Url)
{
    if (!IsWebAddress(_Url))
    {
        Log::Warning("[Browser] Not a web address, not opened: \"" + _Url + "\"");
        return false;
    }
    RequestList().push_back(_Url);
    Log::Info("[Browser] Open " + _Url);
    return true;
}

const std::vector<std::string>& Requests()
{
    return RequestList();
}

void ResetRecords()
{
    RequestList().clear();
}

} // namespace Engine::Browser
