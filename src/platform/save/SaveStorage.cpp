#include "platform/save/SaveStorage.h"

#include "platform/save/DataFolder.h"
#include "platform/save/SaveError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Engine
{
namespace
{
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
        const ssize_t written = ::write(_Fd, _Text.data(), _Text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            FailWithErrno("Cannot write", _File);
        _Text.remove_prefix(std::size_t(written));
    }
}

void WriteAndSync(const std::filesystem::path& _Temporary, std::string_view _Text)
{
    FileDescriptor file(::open(_Temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.Get() < 0)
        FailWithErrno("Cannot create", _Temporary);
    WriteAll(file.Get(), _Text, _Temporary);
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
} // namespace

std::string ReadWholeFile(const std::filesystem::path& _File)
{
    FileDescriptor file(::open(_File.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        FailWithErrno("Cannot open", _File);
    std::string text;
    char chunk[16384];
    for (;;)
    {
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

std::filesystem::path TemporaryFileFor(const std::filesystem::path& _File)
{
    std::filesystem::path temporary = _File;
    temporary += ".tmp";
    return temporary;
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
        throw;
    }
    SyncFolder(folder);
}

} // namespace Engine
