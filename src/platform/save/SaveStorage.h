// Whole-file reads and crash-safe writes of save files on storage, and the lock that keeps two
// running games from storing into one data folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Engine
{

// Throws SaveError naming the file when it cannot be opened or read.
std::string ReadWholeFile(const std::filesystem::path& _File);

// Writes a temporary file of its own (a new name each time) in the same folder, flushes it to the disk and
// renames it over the file, so a crash leaves either the old file or the new one, whole. Creates the parent
// folders. On failure the old file is untouched, no temporary file is left, and SaveError names the file.
void WriteFileAtomically(const std::filesystem::path& _File, std::string_view _Text);

// Removes the temporaries ("<file>.<process id>-<count>.tmp") a killed run left beside the file. Only
// for the holder of the folder's lock: another game's store in progress would lose its temporary.
void RemoveTemporaryFilesOf(const std::filesystem::path& _File);

// An exclusive lock on "<folder>/Instance.lock", held while the object lives. Every lock of one
// folder in this process shares the one hold, so only another process is ever refused.
class DataFolderLock
{
public:
    static constexpr const char* c_LockFileName = "Instance.lock";

    // Never throws: a folder that cannot be locked says so in Message().
    explicit DataFolderLock(const std::filesystem::path& _Folder);

    bool IsHeld() const { return m_Held != nullptr; }
    // Another running game holds the lock: this one must not write into the folder.
    bool IsHeldElsewhere() const { return m_HeldElsewhere; }
    // Why the lock is not held (empty when it is). A file system without locks is no reason to stop
    // storing: only IsHeldElsewhere() is.
    const std::string& Message() const { return m_Message; }

private:
    struct Held;
    std::shared_ptr<Held> m_Held;
    bool m_HeldElsewhere = false;
    std::string m_Message;
};

} // namespace Engine
