// The save-file library: key-value files whose values keep their type, held in an in-memory cache
// of whole files. The game caches a file once, reads and writes its cached copy, and stores the copy
// to storage at moments of its choosing; every store is crash-safe (see SaveStorage.h).
//
// Paths are relative to the data folder ("Save/Player.es3" is <data folder>/Save/Player.es3); a path
// that is absolute or climbs out with ".." is refused with SaveError.
//
// A file found damaged when it is cached is renamed aside to "<file>.damaged" (or ".damaged.1", ...
// when older damaged copies are there) and its cached copy starts empty, so a later store never
// replaces the only copy of a player's progress with nothing. A file that cannot be read or kept
// aside is left alone: its cached copy starts empty and is never stored in this run. A path must have
// been cached before values are saved to it.
//
// While another running game holds the data folder's lock (SaveStorage.h), nothing is stored or
// deleted: that game's stores would be lost to this one's.
#pragma once

#include "platform/save/SaveEncoding.h"
#include "platform/save/SaveError.h"
#include "platform/save/SaveStorage.h"
#include "platform/save/SaveValue.h"

#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>

namespace Engine
{

// Points at the cached copy of one file. Built by SaveFiles::SettingsFor, which checks the path.
class SaveSettings
{
public:
    // The path as checked and normalised, relative to the data folder.
    const std::string& Path() const { return m_Path; }
    bool operator==(const SaveSettings&) const = default;

private:
    friend class SaveFiles;
    explicit SaveSettings(std::string _Path) : m_Path(std::move(_Path)) {}

    std::string m_Path;
};

// What caching a file found. The message, for SetAside and LeftAlone, names the file and says what
// was done: the caller logs it and goes on.
struct CacheResult
{
    enum class Outcome
    {
        Read,
        Missing,
        SetAside,
        LeftAlone,
    };
    Outcome m_Outcome;
    std::string m_Message;
};

class SaveFiles
{
public:
    explicit SaveFiles(std::filesystem::path _DataFolder);

    const std::filesystem::path& DataFolder() const { return m_DataFolder; }
    const DataFolderLock& Lock() const { return m_Lock; }

    // Throws SaveError for a path that is empty, absolute, climbs out with "..", or names a folder.
    SaveSettings SettingsFor(const std::string& _Path) const;
    std::filesystem::path StoragePathOf(const std::string& _Path) const;

    // Reads the file whole into the cache, replacing its cached copy. A missing file leaves no copy
    // (loads see an empty file); a damaged one is set aside, an unreadable one left alone (above).
    // With the folder's lock held, temporaries a killed run left beside the file are removed first.
    // Throws SaveError only for a path SettingsFor refuses.
    [[nodiscard]] CacheResult CacheFile(const std::string& _Path);

    // Saves into the cached copy, creating it if it does not exist. Throws SaveError when the path was
    // never cached, for a float that is not finite, and for a key or text that is not UTF-8.
    template <SaveValueType T>
    void Save(const std::string& _Key, const T& _Value, const SaveSettings& _Settings)
    {
        Put(_Key, SaveValue(_Value), _Settings);
    }

    // Throws SaveError naming the file and key when the key is absent or holds another type.
    template <SaveValueType T> T Load(const std::string& _Key, const SaveSettings& _Settings) const
    {
        const SaveValue& value = Find(_Key, _Settings);
        if (const T* held = std::get_if<T>(&value))
            return *held;
        ThrowWrongType(_Key, _Settings, SaveTypeName<T>(), value);
    }

    bool KeyExists(const std::string& _Key, const SaveSettings& _Settings) const;

    bool CachedFileExists(const SaveSettings& _Settings) const;
    bool StoredFileExists(const std::string& _Path) const;

    // Empties the cached copy; the path stays cached, so saving to it again starts a new file.
    void DeleteCachedFile(const SaveSettings& _Settings);
    // Removes the file from storage; a missing file is no error. Throws SaveError when another game
    // holds the folder or the removal fails.
    void DeleteStoredFile(const std::string& _Path);

    // Writes the cached copy to storage. Throws SaveError when there is no cached copy, the file is left
    // alone, another game holds the folder, or the write fails (the stored file is then unchanged).
    void StoreCachedFile(const SaveSettings& _Settings);

private:
    struct CachedFile
    {
        SaveTable m_Table;
        bool m_Exists = false;
        std::string m_LeftAlone; // why the stored file must not be replaced; empty when it may be
    };

    void Put(const std::string& _Key, SaveValue _Value, const SaveSettings& _Settings);
    const SaveValue& Find(const std::string& _Key, const SaveSettings& _Settings) const;
    [[noreturn]] void ThrowWrongType(const std::string& _Key, const SaveSettings& _Settings,
                                     const char* _Wanted, const SaveValue& _Held) const;
    const CachedFile* FindFile(const SaveSettings& _Settings) const;
    CacheResult SetAside(const std::string& _Path, const std::filesystem::path& _File,
                         const std::string& _Reason);
    CacheResult LeaveAlone(const std::string& _Path, const std::string& _Reason);

    std::filesystem::path m_DataFolder;
    DataFolderLock m_Lock;
    std::unordered_map<std::string, CachedFile> m_Cache; // by normalised path: every path cached so far
};

} // namespace Engine
