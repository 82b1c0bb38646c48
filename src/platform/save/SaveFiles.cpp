/*
 * Holds save files as tables in memory: CacheFile reads one from disk, Put and Find work on the
 * cached copy, and StoreCachedFile writes it back whole. A path must go through CacheFile before
 * Put accepts it, and values put are not on disk until stored. A file that cannot be read is left
 * alone and a damaged one is renamed aside, so an empty cached copy does not overwrite either.
 * Storing and deleting on disk are refused while the lock is held elsewhere.
 */
#include "platform/save/SaveFiles.h"

#include "platform/save/SaveStorage.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Engine
{
namespace
{
std::string Quoted(const std::string& _Text)
{
    return "\"" + _Text + "\"";
}

// Gives the different spellings of a path one cache key: "slots//a/./b.json" becomes
// "slots/a/b.json". CacheFile and SettingsFor both use it, so their keys agree.
std::string NormalisedPath(const std::string& _Path)
{
    const std::filesystem::path path(_Path);
    if (_Path.empty() || _Path.find('\0') != std::string::npos)
        throw SaveError("The save path " + Quoted(_Path) + " is empty or holds a NUL character");
    if (path.has_root_path())
        throw SaveError("The save path " + Quoted(_Path) +
                        " is absolute: save paths are relative to the data folder");
    // Checked before lexically_normal, which would fold "a/../b.json" into "b.json"; any ".." is
    // refused, even one that stays inside.
    for (const std::filesystem::path& part : path)
        if (part == "..")
            throw SaveError("The save path " + Quoted(_Path) + " climbs out of the data folder");
    const std::filesystem::path normal = path.lexically_normal();
    // "saves/" and "saves/." both normalise to a path with an empty filename, while "." stays ".".
    if (!normal.has_filename() || normal.filename() == ".")
        throw SaveError("The save path " + Quoted(_Path) + " names a folder, not a file");
    return normal.generic_string();
}

// "<file>.damaged", else the first free of "<file>.damaged.1", ".2"...: older damaged copies stay, as
// the first may hold the most progress. With every name taken the newest copy replaces the last one.
std::filesystem::path DamagedCopyName(const std::filesystem::path& _File)
{
    constexpr int c_MaxCopies = 1000;
    std::filesystem::path aside;
    for (int copy = 0; copy <= c_MaxCopies; ++copy)
    {
        aside = _File;
        aside += copy == 0 ? ".damaged" : ".damaged." + std::to_string(copy);
        std::error_code error;
        // symlink_status does not follow links, so a dangling link counts as a taken name. A name
        // that cannot be looked at counts as taken too.
        if (std::filesystem::symlink_status(aside, error).type() == std::filesystem::file_type::not_found)
            break;
    }
    return aside;
}

// Admits what the encoder can write: JSON has no infinity or NaN, and its strings must be UTF-8.
bool IsStorable(const SaveValue& _Value)
{
    if (const float* number = std::get_if<float>(&_Value))
        return std::isfinite(*number);
    if (const std::string* text = std::get_if<std::string>(&_Value))
        return IsValidUtf8(*text);
    return true;
}
} // namespace

// m_Lock is built from the member, so m_DataFolder must be declared before it.
SaveFiles::SaveFiles(std::filesystem::path _DataFolder)
    : m_DataFolder(std::move(_DataFolder)), m_Lock(m_DataFolder)
{
}

SaveSettings SaveFiles::SettingsFor(const std::string& _Path) const
{
    return SaveSettings(NormalisedPath(_Path));
}

std::filesystem::path SaveFiles::StoragePathOf(const std::string& _Path) const
{
    return m_DataFolder / NormalisedPath(_Path);
}

CacheResult SaveFiles::CacheFile(const std::string& _Path)
{
    const std::string path = NormalisedPath(_Path);
    const std::filesystem::path file = m_DataFolder / path;
    // Values put but not stored are lost here. The erase is also needed because emplace keeps an
    // existing entry.
    m_Cache.erase(path);
    // Without the lock, a temporary file may belong to another process in the middle of a write.
    if (m_Lock.IsHeld())
        RemoveTemporaryFilesOf(file);

    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // Tested before error, which may be set for a missing file as well.
    if (status.type() == std::filesystem::file_type::not_found)
    {
        // The empty entry marks the path as cached, so Put can start the file.
        m_Cache.emplace(path, CachedFile{});
        return {CacheResult::Outcome::Missing, {}};
    }
    if (error)
        return LeaveAlone(path, "Cannot look at the save file " + file.string() + ": " + error.message());
    if (!std::filesystem::is_regular_file(status))
        return LeaveAlone(path, "The save file " + file.string() + " is not a file");

    std::string text;
    try
    {
        text = ReadWholeFile(file);
    }
    catch (const SaveError& _Error)
    {
        // Intact for all we know (a permission, a failing disk): never replaced by an empty file.
        return LeaveAlone(path, _Error.what());
    }
    try
    {
        // Decoding runs before emplace, so when it throws no entry exists and SetAside can add its
        // own.
        m_Cache.emplace(path, CachedFile{DecodeSaveTable(text), true, {}});
        return {CacheResult::Outcome::Read, {}};
    }
    catch (const SaveError& _Error)
    {
        return SetAside(path, file, _Error.what());
    }
}

CacheResult SaveFiles::LeaveAlone(const std::string& _Path, const std::string& _Reason)
{
    // The reason doubles as a flag: while it is not empty, StoreCachedFile refuses the path. Put
    // and Find still work in memory.
    m_Cache.emplace(_Path, CachedFile{{}, false, _Reason});
    return {CacheResult::Outcome::LeftAlone,
            _Reason + "; the file is left as it is and its cached copy, starting empty, is never stored"};
}

CacheResult SaveFiles::SetAside(const std::string& _Path, const std::filesystem::path& _File,
                                const std::string& _Reason)
{
    const std::filesystem::path aside = DamagedCopyName(_File);
    // The new name is in the same folder, so the file moves whole or stays. If it stays,
    // LeaveAlone keeps a later store from overwriting it.
    if (::rename(_File.c_str(), aside.c_str()) != 0)
        return LeaveAlone(_Path, "The save file " + _File.string() + " is damaged (" + _Reason +
                                     ") and could not be kept aside as " + aside.string() + " (" +
                                     std::strerror(errno) + ")");
    m_Cache.emplace(_Path, CachedFile{});
    return {CacheResult::Outcome::SetAside, "The save file " + _File.string() + " was damaged (" + _Reason +
                                                ") and was kept aside as " + aside.string() +
                                                "; its cached copy starts empty"};
}

void SaveFiles::Put(const std::string& _Key, SaveValue _Value, const SaveSettings& _Settings)
{
    // Refusing an uncached path keeps a later store from replacing a file on disk that was never
    // looked at.
    const auto found = m_Cache.find(_Settings.Path());
    if (found == m_Cache.end())
        throw SaveError("Cannot save " + Quoted(_Key) + " in " + _Settings.Path() +
                        ": the file was never cached");
    if (!IsValidUtf8(_Key))
        throw SaveError("Cannot save in " + _Settings.Path() + ": the key " + Quoted(_Key) +
                        " is not UTF-8 text");
    if (!IsStorable(_Value))
        throw SaveError("Cannot save " + Quoted(_Key) + " in " + _Settings.Path() + ": the " +
                        SaveTypeName(_Value) + " value is not finite or not UTF-8 text");
    CachedFile& file = found->second;
    // All checks are done by now, so a refused Put changes nothing. Setting m_Exists brings a
    // missing or deleted file to life.
    file.m_Exists = true;
    // An existing key is replaced even if its old value had another type.
    file.m_Table.insert_or_assign(_Key, std::move(_Value));
}

// Gives null both for a path never cached and for an entry whose m_Exists is false, so callers
// treat the two alike.
const SaveFiles::CachedFile* SaveFiles::FindFile(const SaveSettings& _Settings) const
{
    const auto found = m_Cache.find(_Settings.Path());
    return found != m_Cache.end() && found->second.m_Exists ? &found->second : nullptr;
}

// The reference points into the cached table: CacheFile or DeleteCachedFile on the same path
// leaves it dangling, and Put on the same key changes what it shows.
const SaveValue& SaveFiles::Find(const std::string& _Key, const SaveSettings& _Settings) const
{
    if (const CachedFile* file = FindFile(_Settings))
        if (const auto found = file->m_Table.find(_Key); found != file->m_Table.end())
            return found->second;
    throw SaveError(_Settings.Path() + " has no key " + Quoted(_Key));
}

void SaveFiles::ThrowWrongType(const std::string& _Key, const SaveSettings& _Settings, const char* _Wanted,
                               const SaveValue& _Held) const
{
    throw SaveError(_Settings.Path() + ": the key " + Quoted(_Key) + " holds the type " +
                    SaveTypeName(_Held) + ", not " + _Wanted);
}

bool SaveFiles::KeyExists(const std::string& _Key, const SaveSettings& _Settings) const
{
    const CachedFile* file = FindFile(_Settings);
    return file && file->m_Table.contains(_Key);
}

bool SaveFiles::CachedFileExists(const SaveSettings& _Settings) const
{
    return FindFile(_Settings) != nullptr;
}

bool SaveFiles::StoredFileExists(const std::string& _Path) const
{
    // With an error_code, exists answers false when the look-up fails. A folder of that name gives
    // true.
    std::error_code error;
    return std::filesystem::exists(StoragePathOf(_Path), error);
}

void SaveFiles::DeleteCachedFile(const SaveSettings& _Settings)
{
    if (const auto found = m_Cache.find(_Settings.Path()); found != m_Cache.end())
    {
        // The entry itself stays, so Put works without another CacheFile, and a reason in
        // m_LeftAlone still blocks storing. The file on disk is not touched.
        found->second.m_Table.clear();
        found->second.m_Exists = false;
    }
}

void SaveFiles::DeleteStoredFile(const std::string& _Path)
{
    const std::filesystem::path file = StoragePathOf(_Path);
    if (m_Lock.IsHeldElsewhere())
        throw SaveError("Cannot delete the save file " + file.string() + ": " + m_Lock.Message());
    std::error_code error;
    // Removing a file that is not there is no error. The cached copy stays, and a later
    // StoreCachedFile writes the file again.
    std::filesystem::remove(file, error);
    if (error)
        throw SaveError("Cannot delete the save file " + file.string() + ": " + error.message());
}

void SaveFiles::StoreCachedFile(const SaveSettings& _Settings)
{
    // After DeleteCachedFile this is null, so the store throws instead of writing an empty table.
    const CachedFile* file = FindFile(_Settings);
    if (!file)
        throw SaveError("Cannot store " + _Settings.Path() + ": it has no cached copy");
    if (!file->m_LeftAlone.empty())
        throw SaveError("Cannot store " + _Settings.Path() + ": it is left as it was found at start (" +
                        file->m_LeftAlone + ")");
    if (m_Lock.IsHeldElsewhere())
        throw SaveError("Cannot store " + _Settings.Path() + ": " + m_Lock.Message());
    WriteFileAtomically(m_DataFolder / _Settings.Path(), EncodeSaveTable(file->m_Table));
}

} // namespace Engine
