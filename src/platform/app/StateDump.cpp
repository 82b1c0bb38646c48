/*
 * Keeps named writers in one map and, on request, runs them in name order over one shared JSON
 * object.
 */
#include "platform/app/StateDump.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <map>

namespace Engine
{
namespace
{
std::map<std::string, StateSection>& Sections()
{
    // Built on first use, so static registrations in other source files can run before this file's
    // statics exist.
    static std::map<std::string, StateSection> sections;
    return sections;
}
} // namespace

bool RegisterStateSection(const std::string& _Name, StateSection _Writer)
{
    Sections()[_Name] = std::move(_Writer);
    return true;
}

nlohmann::json DumpState()
{
    nlohmann::json dump;
    if (Scene::HasCurrent())
    {
        dump["frame"] = Time::FrameCount();
        dump["time"] = Time::Now();
    }
    for (auto& [name, writer] : Sections())
        writer(dump);
    return dump;
}

} // namespace Engine
