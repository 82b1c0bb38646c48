// Where the game keeps its files: the user's data folder, by the XDG rule.
#pragma once

#include <filesystem>

namespace Engine
{

// $XDG_DATA_HOME/airlands when XDG_DATA_HOME is an absolute path, else $HOME/.local/share/airlands,
// else "airlands" in the working folder. Nothing is created.
std::filesystem::path DefaultDataFolder();

// Creates the folder and its parents if needed; throws SaveError naming the folder on failure.
void CreateFolders(const std::filesystem::path& _Folder);

} // namespace Engine
