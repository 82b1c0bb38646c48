#include "platform/save/SaveFiles.h"

#include "platform/save/SaveStorage.h"

#include <cmath>

namespace Engine
{
namespace
{
std::string Quoted(const std::string& _Text)
{
    return "\"" + _Text + "\"";
}

std::string NormalisedPath(const std::string& _Path)
{
    const std::filesystem::path path(_Path);
    if (_Path.empty() || _Path.find('\0') != std::string::npos)
        throw SaveError("The save path " + Quoted(_Path) + " is empty or holds a NUL character");
    if (path.has_root_path())
        throw SaveError("The save path " + Quoted(_Path) +
                        " is absolute: save paths are relative to the data folder");
    for (const std::filesystem::path& part : path)
        if (part == "..")
            throw SaveError("The save path " + Quoted(_Path) + " climbs out of the data folder");
    const std::filesystem::path normal = path.lexically_normal();
    if (!normal.has_filename() || normal.filename() == ".")
        throw SaveError("The save path " + Quoted(_Path) + " names a folder, not a file");
    return normal.generic_string();
}

bool IsStorable(const SaveValue& _Value)
{
    if (const float* number = std::get_if<float>(&_Value))
        return std::isfinite(*number);
    if (const std::string* text = std::get_if<std::string>(&_Value))
        return IsValidUtf8(*text);
    return true;
}
} // namespace

SaveFiles::SaveFiles(std::filesystem::path _DataFolder) : m_DataFolder(std::move(_DataFolder)) {}

SaveSettings SaveFiles::SettingsFor(const std::string& _Path) const
{
    return SaveSettings(NormalisedPath(_Path));
}

std::filesystem::path SaveFiles::StoragePathOf(const std::string& _Path) const
{
    return m_DataFolder / NormalisedPath(_Path);
}

void SaveFiles::CacheFile(const std::string& _Path)
{
    const std::string path = NormalisedPath(_Path);
    const std::filesystem::path file = m_DataFolder / path;
    m_Cache.erase(path);

    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found)
    {
        m_Cache.emplace(path, CachedFile{});
        return;
    }
    if (error)
        throw SaveError("Cannot look at the save file " + file.string() + ": " + error.message());
    if (!std::filesystem::is_regular_file(status))
        throw SaveError("The save file " + file.string() + " is not a file");

    std::string reason;
    try
    {
        m_Cache.emplace(path, CachedFile{DecodeSaveTable(ReadWholeFile(file)), true});
        return;
    }
    catch (const SaveError& _Error)
    {
        reason = _Error.what();
    }
    SetAside(path, file, reason);
}

void SaveFiles::SetAside(const std::string& _Path, const std::filesystem::path& _File,
                         const std::string& _Reason)
{
    std::filesystem::path aside = _File;
    aside += ".damaged";
    std::error_code error;
    std::filesystem::rename(_File, aside, error); // replaces an older damaged file
    if (error)
        throw SaveError("The save file " + _File.string() + " is damaged (" + _Reason +
                        ") and could not be kept aside as " + aside.string() + " (" + error.message() +
                        "); it is left untouched and will not be written");
    m_Cache.emplace(_Path, CachedFile{});
    throw SaveError("The save file " + _File.string() + " was damaged (" + _Reason +
                    ") and was kept aside as " + aside.string() + "; its cached copy starts empty");
}

void SaveFiles::Put(const std::string& _Key, SaveValue _Value, const SaveSettings& _Settings)
{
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
    file.m_Exists = true;
    file.m_Table.insert_or_assign(_Key, std::move(_Value));
}

const SaveFiles::CachedFile* SaveFiles::FindFile(const SaveSettings& _Settings) const
{
    const auto found = m_Cache.find(_Settings.Path());
    return found != m_Cache.end() && found->second.m_Exists ? &found->second : nullptr;
}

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
    std::error_code error;
    return std::filesystem::exists(StoragePathOf(_Path), error);
}

void SaveFiles::DeleteCachedFile(const SaveSettings& _Settings)
{
    if (const auto found = m_Cache.find(_Settings.Path()); found != m_Cache.end())
        found->second = CachedFile{};
}

void SaveFiles::DeleteStoredFile(const std::string& _Path)
{
    const std::filesystem::path file = StoragePathOf(_Path);
    std::error_code error;
    std::filesystem::remove(file, error);
    if (error)
        throw SaveError("Cannot delete the save file " + file.string() + ": " + error.message());
}

void SaveFiles::StoreCachedFile(const SaveSettings& _Settings)
{
    const CachedFile* file = FindFile(_Settings);
    if (!file)
        throw SaveError("Cannot store " + _Settings.Path() + ": it has no cached copy");
    WriteFileAtomically(m_DataFolder / _Settings.Path(), EncodeSaveTable(file->m_Table));
}

} // namespace Engine
