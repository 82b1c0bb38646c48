// Whole-file reads and crash-safe writes of save files on storage.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine
{

// Throws SaveError naming the file when it cannot be opened or read.
std::string ReadWholeFile(const std::filesystem::path& _File);

// Writes "<file>.tmp" in the same folder, flushes it to the disk and renames it over the file, so a
// crash leaves either the old file or the new one, whole. Creates the parent folders. On failure the
// old file is untouched, no temporary file is left, and SaveError names the file.
void WriteFileAtomically(const std::filesystem::path& _File, std::string_view _Text);

// The temporary file WriteFileAtomically writes first.
std::filesystem::path TemporaryFileFor(const std::filesystem::path& _File);

} // namespace Engine
