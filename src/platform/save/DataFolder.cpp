/*
 * Chooses the game's data folder from the environment and creates folders on request.
 */
#include "platform/save/DataFolder.h"

#include "platform/save/SaveError.h"

#include <cstdlib>

namespace Engine
{

std::filesystem::path DefaultDataFolder()
{
    // A relative XDG_DATA_HOME is invalid by the XDG rule and is ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && std::filesystem::path(dataHome).is_absolute())
        return std::filesystem::path(dataHome) / "airlands";
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset; otherwise the result would be a relative
    // .local/share/airlands.
    if (home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "airlands";
    return "airlands";
}

void CreateFolders(const std::filesystem::path& _Folder)
{
    // With an error_code, create_directories reports failure here instead of throwing its own
    // exception type.
    std::error_code error;
    std::filesystem::create_directories(_Folder, error);
    if (error)
        throw SaveError("Cannot create the folder " + _Folder.string() + ": " + error.message());
}

} // namespace Engine
