/*
 * Reads save files whole, replaces them through a temporary, and takes a folder's lock for this
 * process. A store writes and flushes the temporary, renames it over the target, then syncs the
 * folder; that order is what makes it crash-safe. TemporaryFileFor and IsTemporaryFileOf share one
 * name pattern and must change together, or leftovers are missed or other files deleted. Failed
 * reads and writes throw SaveError, while the lock reports through its message.
 */
#include "platform/save/SaveStorage.h"

#include "platform/save/DataFolder.h"
#include "platform/save/SaveError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/file.h>
#include <unistd.h>

namespace Engine
{
namespace
{
// Reads errno as the failed call left it, so nothing that can change errno may run between that
// call and this one.
[[noreturn]] void FailWithErrno(const std::string& _What, const std::filesystem::path& _File)
{
    throw SaveError(_What + " " + _File.string() + ": " + std::strerror(errno));
}

// Closes the descriptor on every path out.
class FileDescriptor
{
public:
    explicit FileDescriptor(int _Fd) : m_Fd(_Fd) {}
    ~FileDescriptor()
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_Fd; }
    // Closing can report a failed write: the caller checks it.
    bool Close()
    {
        // Cleared first, so the destructor does not close the same number again, when another open
        // may already have been given it.
        const int fd = m_Fd;
        m_Fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_Fd;
};

void WriteAll(int _Fd, std::string_view _Text, const std::filesystem::path& _File)
{
    while (!_Text.empty())
    {
        // One call may take only part of the text: if 4096 of 10000 bytes go out, the next round
        // sends the remaining 5904.
        const ssize_t written = ::write(_Fd, _Text.data(), _Text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            FailWithErrno("Cannot write", _File);
        _Text.remove_prefix(std::size_t(written));
    }
}

// A name of its own per store, so two games storing the same file never write into one temporary;
// created anew, never through a link planted at that name.
void WriteAndSync(const std::filesystem::path& _Temporary, std::string_view _Text)
{
    FileDescriptor file(
        ::open(_Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (file.Get() < 0)
        FailWithErrno("Cannot create", _Temporary);
    WriteAll(file.Get(), _Text, _Temporary);
    // Flushed before the caller renames; otherwise a crash could leave the final name on disk
    // without its data.
    if (::fsync(file.Get()) != 0)
        FailWithErrno("Cannot flush", _Temporary);
    if (!file.Close())
        FailWithErrno("Cannot close", _Temporary);
}

// Makes the rename itself durable. Some file systems cannot sync a folder; the file is already safe
// on the disk then, so a failure here is not an error.
void SyncFolder(const std::filesystem::path& _Folder)
{
    FileDescriptor folder(::open(_Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0)
        ::fsync(folder.Get());
}

// Stays in the target's folder, because a rename cannot cross file systems. Process 4242's first
// store of "Player.es3" uses "Player.es3.4242-1.tmp".
std::filesystem::path TemporaryFileFor(const std::filesystem::path& _File)
{
    static unsigned s_Count = 0;
    std::filesystem::path temporary = _File;
    temporary += "." + std::to_string(::getpid()) + "-" + std::to_string(++s_Count) + ".tmp";
    return temporary;
}

bool IsTemporaryFileOf(const std::filesystem::path& _File, const std::filesystem::path& _Candidate)
{
    const std::string name = _File.filename().string(), candidate = _Candidate.filename().string();
    constexpr std::string_view c_End = ".tmp";
    // The length test keeps the prefix and the ending from sharing a dot and the length below from
    // wrapping: for "a", the candidate "a.tmp" has 5 characters, not more than 1 + 1 + 4, and is
    // refused.
    if (candidate.size() <= name.size() + 1 + c_End.size() || !candidate.starts_with(name + ".") ||
        !candidate.ends_with(c_End))
        return false;
    // For "Player.es3.4242-1.tmp", 21 - 10 - 1 - 4 = 6 characters are left from position 11:
    // "4242-1".
    const std::string_view middle = std::string_view(candidate).substr(
        name.size() + 1, candidate.size() - name.size() - 1 - c_End.size());
    const std::size_t dash = middle.find('-');
    const auto digits = [](std::string_view _Part)
    { return !_Part.empty() && _Part.find_first_not_of("0123456789") == std::string_view::npos; };
    return dash != std::string_view::npos && digits(middle.substr(0, dash)) &&
           digits(middle.substr(dash + 1));
}
} // namespace

// flock locks belong to the open file, not the process: a second open here would lock this game out
// of its own folder, so every SaveFiles of a folder shares the one open lock file.
struct DataFolderLock::Held
{
    explicit Held(int _Fd) : m_File(_Fd) {}
    FileDescriptor m_File;
};

DataFolderLock::DataFolderLock(const std::filesystem::path& _Folder)
{
    static std::map<std::filesystem::path, std::weak_ptr<Held>> s_Held;
    // The map holds weak entries, so a lock ends with its last DataFolderLock. Expired ones must
    // go first, because emplace does not replace an existing key.
    std::erase_if(s_Held, [](const auto& _Entry) { return _Entry.second.expired(); });
    std::error_code error;
    // Two spellings of one folder must give one key, or the second would open the file again and
    // be refused by this process's own lock.
    std::filesystem::path key = std::filesystem::weakly_canonical(_Folder, error);
    if (error)
        key = _Folder;
    if (const auto found = s_Held.find(key); found != s_Held.end())
    {
        m_Held = found->second.lock();
        return;
    }

    const std::filesystem::path file = _Folder / c_LockFileName;
    const auto unguarded = [&file](const char* _What)
    {
        return std::string(_What) + " " + file.string() + " (" + std::strerror(errno) +
               "): nothing keeps another instance of the game from storing into the same folder";
    };
    auto held = std::make_shared<Held>(::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (held->m_File.Get() < 0)
    {
        m_Message = unguarded("Cannot open the lock file");
        return;
    }
    // Fails at once instead of waiting. Only EWOULDBLOCK means that someone else has the lock;
    // another errno leaves m_HeldElsewhere false. Returning early destroys the local hold, which
    // closes the file.
    if (::flock(held->m_File.Get(), LOCK_EX | LOCK_NB) != 0)
    {
        m_HeldElsewhere = errno == EWOULDBLOCK;
        m_Message = m_HeldElsewhere ? "Another instance of the game uses the data folder " + _Folder.string()
                                    : unguarded("Cannot lock");
        return;
    }
    m_Held = std::move(held);
    s_Held.emplace(key, m_Held);
}

std::string ReadWholeFile(const std::filesystem::path& _File)
{
    FileDescriptor file(::open(_File.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        FailWithErrno("Cannot open", _File);
    std::string text;
    char chunk[16384];
    for (;;)
    {
        // A short read is not the end of the file; only a count of 0 is.
        const ssize_t count = ::read(file.Get(), chunk, sizeof(chunk));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            FailWithErrno("Cannot read", _File);
        if (count == 0)
            return text;
        text.append(chunk, std::size_t(count));
    }
}

// Best effort: a folder that cannot be listed ends the loop and a failed unlink is passed over,
// both without an error.
void RemoveTemporaryFilesOf(const std::filesystem::path& _File)
{
    std::error_code error;
    const std::filesystem::path folder = _File.has_parent_path() ? _File.parent_path() : ".";
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
        if (IsTemporaryFileOf(_File, entry->path()))
            ::unlink(entry->path().c_str());
}

void WriteFileAtomically(const std::filesystem::path& _File, std::string_view _Text)
{
    const std::filesystem::path folder = _File.has_parent_path() ? _File.parent_path() : ".";
    CreateFolders(folder);

    const std::filesystem::path temporary = TemporaryFileFor(_File);
    try
    {
        WriteAndSync(temporary, _Text);
        if (::rename(temporary.c_str(), _File.c_str()) != 0)
            FailWithErrno("Cannot replace", _File);
    }
    catch (const SaveError&)
    {
        ::unlink(temporary.c_str());
        // The message was built before the unlink, which may change errno.
        throw;
    }
    SyncFolder(folder);
}

} // namespace Engine
