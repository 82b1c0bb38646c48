/*
 * Serves saved values from in-memory copies of two files and decides when those copies are written
 * out. Awake has to run first, since it creates m_Files and the settings that the other methods
 * pass to it. Getters go through Read, which falls back to a default, and numbers with limits also
 * through ReadInRange, which clamps; setters go through SaveToCache, which now and then stores
 * both files as well. GoToNextLevel swaps the level file for a new one, and from then on
 * m_IsLevelEnding shuts out late writes from the old world.
 */
#include "frame/SaveManager.h"

#include "platform/app/AppConfig.h"
#include "platform/app/StateDump.h"
#include "platform/content/Registry.h"
#include "platform/core/Time.h"
#include "platform/core/WallClock.h"
#include "platform/save/DateText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

REGISTER_COMPONENT(SaveManager);

// What a reload must find again: tests compare it before and after.
REGISTER_STATE_SECTION(save,
                       [](nlohmann::json& _Dump)
                       {
                           // With no live SaveManager the section is left out, which keeps that
                           // case apart from a save holding default values.
                           if (const SaveManager* save = SaveManager::Instance())
                               _Dump["save"] = {{"gameplayStarted", save->IsGameplayStarted()},
                                                {"gameplayDuration", save->GetGameplayDuration()}};
                       });

namespace
{
// What the log line shows after "Stack : ": the operation that failed.
std::string StackOf(const char* _Operation)
{
    return std::string("SaveManager.") + _Operation;
}

// Bools need their own branch because a stream would print 1 or 0. Numbers use the stream's
// default six significant digits, so 0.1234567 is logged as 0.123457.
template <class T> std::string AsText(const T& _Value)
{
    if constexpr (std::is_same_v<T, std::string>)
        return _Value;
    else if constexpr (std::is_same_v<T, bool>)
        return _Value ? "True" : "False";
    else
    {
        std::ostringstream out;
        out << _Value;
        return out.str();
    }
}
} // namespace

void SaveManager::Awake()
{
    m_IsLevelEnding = false;
    // Starts the store period at this moment. Left at 0, the first write would trigger a store at
    // once if the clock were already past 120 s.
    m_LastStoreTime = Engine::Time::Now();
    m_Files = std::make_unique<Engine::SaveFiles>(Engine::GetAppConfig().dataFolder);
    const Engine::DataFolderLock& lock = m_Files->Lock();
    if (lock.IsHeldElsewhere())
        Engine::Log::Error("[SaveManager] " + lock.Message() +
                           ": this one plays on without storing anything | Stack : " + StackOf("Awake"));
    else if (!lock.IsHeld())
        Engine::Log::Warning("[SaveManager] " + lock.Message());
    // Each file on its own: a damaged player file must not leave the level file uncached.
    CacheFile(c_PlayerFile, m_PlayerFileSettings);
    CacheFile(c_LevelFile, m_LevelFileSettings);
}

void SaveManager::CacheFile(const char* _Path, std::optional<Engine::SaveSettings>& _Settings)
{
    std::string problem;
    try
    {
        // Assigned before the file is read: if reading throws, the settings are still there and
        // the file can be written later. If SettingsFor itself throws they stay empty, and then
        // reads give defaults and writes log an error.
        _Settings = m_Files->SettingsFor(_Path);
        problem = m_Files->CacheFile(_Path).m_Message;
    }
    catch (const std::exception& _E)
    {
        problem = _E.what();
    }
    if (!problem.empty())
        Engine::Log::Error("[SaveManager] Error when cache at start : " + problem +
                           " | Stack : " + StackOf("Awake"));
}

// --- Reading -----------------------------------------------------------------------------------

template <class T>
T SaveManager::Read(const std::optional<Engine::SaveSettings>& _File, const std::string& _Key,
                    T _Default) const
{
    // A missing key is normal on a first run, so it gives the default without a log line.
    if (!_File || !m_Files->KeyExists(_Key, *_File))
        return _Default;
    try
    {
        return m_Files->Load<T>(_Key, *_File);
    }
    catch (const std::exception& _E)
    {
        // A value of the wrong type (an edited file) reads as the default instead of stopping the game.
        Engine::Log::Error(std::string("[SaveManager] Error when loading [ ") + _Key + " ] | " + _E.what());
        return _Default;
    }
}

template <class T>
T SaveManager::ReadInRange(const std::optional<Engine::SaveSettings>& _File, const std::string& _Key,
                           T _Default, T _Min, T _Max) const
{
    // The default passes through the same check, so it must lie within the range. A saved level of
    // 0 reads as 1 and one of 2,000,000 as 1,000,000. The file is not corrected here, so the error
    // is logged on each read until a valid value is written.
    const T value = Read<T>(_File, _Key, _Default);
    if (value >= _Min && value <= _Max)
        return value;
    const T clamped = std::clamp(value, _Min, _Max);
    Engine::Log::Error("[SaveManager] Error when loading [ " + _Key + " ] | the saved " + AsText(value) +
                       " is out of range, read as " + AsText(clamped));
    return clamped;
}

int SaveManager::GetLevel() const
{
    return ReadInRange<int32_t>(m_PlayerFileSettings, c_LevelSaveKey, 1, 1, c_MaxLevel);
}
bool SaveManager::IsSoundEnabled() const
{
    return Read<bool>(m_PlayerFileSettings, c_SoundSaveKey, true);
}
bool SaveManager::IsVibrationEnabled() const
{
    return Read<bool>(m_PlayerFileSettings, c_VibrationKey, true);
}
bool SaveManager::HasRatingPopupAlreadyBeenSeen() const
{
    return Read<bool>(m_PlayerFileSettings, c_RatingPopupKey, false);
}
bool SaveManager::IsGameplayStarted() const
{
    return Read<bool>(m_PlayerFileSettings, c_GameplayStartedSaveKey, false);
}
float SaveManager::GetGameplayDuration() const
{
    return ReadInRange<float>(m_PlayerFileSettings, c_GameplayDurationSaveKey, 0.f, 0.f,
                              std::numeric_limits<float>::max());
}

int SaveManager::ReadCount(const std::optional<Engine::SaveSettings>& _File, const std::string& _Key) const
{
    return ReadInRange<int32_t>(_File, _Key, 0, 0, std::numeric_limits<int32_t>::max());
}

int SaveManager::GetCurrency(const std::string& _SaveKey, bool _HardCurrency) const
{
    // The flag must match the one used for saving, or the key is looked up in the other file. Hard
    // currencies outlive the level because GoToNextLevel leaves their values alone.
    return ReadCount(_HardCurrency ? m_PlayerFileSettings : m_LevelFileSettings, _SaveKey);
}

int SaveManager::GetUpgradeLevel(const std::string& _SaveKey) const
{
    return ReadCount(m_PlayerFileSettings, _SaveKey);
}

float SaveManager::GetUpgradeBonus(const std::string& _SaveKey) const
{
    // The bonus sits beside the upgrade's level under a longer key: "Speed" holds the level and
    // "SpeedBonus" the bonus. It has no range check, so a negative bonus is returned as saved.
    return Read<float>(m_PlayerFileSettings, _SaveKey + c_BonusSaveKey, 0.f);
}

std::string SaveManager::GetObjectHashKey(const glm::vec3& _Position)
{
    // Floor, not a plain cast: a cast would put -0.004 and 0.004 both in cell 0, while floor gives
    // -1 and 0. Height is ignored. Moving an authored object into another centimetre cell changes
    // its key, and its saved state is no longer found.
    long long x = (long long)std::floor(_Position.x * 100.f);
    long long z = (long long)std::floor(_Position.z * 100.f);
    return std::to_string(x) + std::to_string(z);
}

int SaveManager::GetObjectState(const std::string& _Key, const glm::vec3& _Position) const
{
    // "Bridge" at (1.234, 7, -2.5) is read from "Bridge_123-250". An object that was never saved
    // has state 0, so 0 has to mean the untouched state.
    return ReadCount(m_LevelFileSettings, _Key + "_" + GetObjectHashKey(_Position));
}

int SaveManager::GetObjectCurrencyQuantity(const std::string& _Key, const glm::vec3& _Position) const
{
    return ReadCount(m_LevelFileSettings, _Key + "_" + GetObjectHashKey(_Position) + "_CurrencyQuantity");
}

bool SaveManager::IsGoalReached(const std::string& _GoalName) const
{
    return Read<bool>(m_LevelFileSettings, std::string(c_GoalSaveKey) + "_" + _GoalName, false);
}

SaveManager::DateTime SaveManager::GetLastDateTime() const
{
    std::string text = Read<std::string>(m_PlayerFileSettings, c_LastDateTimeKey, "");
    if (text.empty())
        return Engine::WallClock::Now();
    // Reads the text SetLastDateTime writes through FormatLocalDateTime; the two formats must
    // change together, or existing saves end in the warning below.
    if (auto parsed = Engine::ParseLocalDateTime(text))
        return *parsed;
    Engine::Log::Warning("[SaveManager] Unreadable " + std::string(c_LastDateTimeKey) + " \"" + text +
                         "\": using the current date");
    return Engine::WallClock::Now();
}

// --- Writing -----------------------------------------------------------------------------------

template <class T>
void SaveManager::SaveToCache(const std::optional<Engine::SaveSettings>& _File, const char* _Operation,
                              const std::string& _Key, const T& _Value)
{
    try
    {
        // Sends a file without settings down the same logged path as a failed save, instead of
        // dereferencing an empty optional.
        if (!_File)
            throw Engine::SaveError("the file was never cached");
        // Ints are saved as int32_t, the type the getters load them with.
        if constexpr (std::is_same_v<T, int>)
            m_Files->Save<int32_t>(_Key, _Value, *_File);
        else
            m_Files->Save<T>(_Key, _Value, *_File);
    }
    catch (const std::exception& _E)
    {
        Engine::Log::Error(std::string("[SaveManager] Error when ") + _Operation + " [ " + _Key + ", " +
                           AsText(_Value) + "] | " + _E.what() + " | Stack : " + StackOf(_Operation));
    }
    // Checked only on a write, even a failed one; there is no timer, so an idle game stores
    // nothing here. The time is reset before storing, so after a failed store the next periodic
    // try waits another 120 s instead of coming with the next write.
    if (Engine::Time::Now() - m_LastStoreTime > c_StoreCacheFrequency)
    {
        m_LastStoreTime = Engine::Time::Now();
        StoreCachedFiles();
    }
}

template <class T> void SaveManager::SaveToPlayerCache(const std::string& _Key, const T& _Value)
{
    SaveToCache(m_PlayerFileSettings, "SaveToPlayerCache", _Key, _Value);
}

template <class T> void SaveManager::SaveToLevelCache(const std::string& _Key, const T& _Value)
{
    SaveToCache(m_LevelFileSettings, "SaveToLevelCache", _Key, _Value);
}

// The template bodies live in this .cpp, so other files can link only to the types listed here.
// Saving a new type from elsewhere needs its own line; the level file has none for float or
// string.
template void SaveManager::SaveToPlayerCache<int>(const std::string&, const int&);
template void SaveManager::SaveToPlayerCache<bool>(const std::string&, const bool&);
template void SaveManager::SaveToPlayerCache<float>(const std::string&, const float&);
template void SaveManager::SaveToPlayerCache<std::string>(const std::string&, const std::string&);
template void SaveManager::SaveToLevelCache<int>(const std::string&, const int&);
template void SaveManager::SaveToLevelCache<bool>(const std::string&, const bool&);

void SaveManager::SetSoundEnabled(bool _Enabled)
{
    SaveToPlayerCache(c_SoundSaveKey, _Enabled);
    // Raised after the write, so a handler that calls IsSoundEnabled reads the new value. It is
    // raised even when the setting did not change.
    onSoundToggled.Invoke(_Enabled);
}

void SaveManager::SetVibrationEnabled(bool _Enabled)
{
    SaveToPlayerCache(c_VibrationKey, _Enabled);
}
void SaveManager::SetRatingPopupAlreadySeen()
{
    SaveToPlayerCache(c_RatingPopupKey, true);
}
void SaveManager::SetGameplayStarted()
{
    SaveToPlayerCache(c_GameplayStartedSaveKey, true);
}
void SaveManager::SetGameplayDuration(float _LevelDuration)
{
    SaveToPlayerCache(c_GameplayDurationSaveKey, _LevelDuration);
}

void SaveManager::SetCurrency(const std::string& _SaveKey, int _Currency, bool _HardCurrency)
{
    // Once the level is ending, balances for both files are dropped; otherwise the old world could
    // write its currency into the new level file. ClearCurrency has no such check and still works
    // then.
    if (m_IsLevelEnding)
        return;
    if (_HardCurrency)
        SaveToPlayerCache(_SaveKey, _Currency);
    else
        SaveToLevelCache(_SaveKey, _Currency);
}

void SaveManager::ClearCurrency(const std::string& _SaveKey, bool _HardCurrency)
{
    // Writes a 0 instead of removing the key; GetCurrency returns 0 in both cases.
    if (_HardCurrency)
        SaveToPlayerCache(_SaveKey, 0);
    else
        SaveToLevelCache(_SaveKey, 0);
}

void SaveManager::SetUpgradeLevel(const std::string& _SaveKey, int _Level)
{
    SaveToPlayerCache(_SaveKey, _Level);
}

void SaveManager::SetUpgradeBonus(const std::string& _SaveKey, float _Bonus)
{
    SaveToPlayerCache(_SaveKey + c_BonusSaveKey, _Bonus);
}

void SaveManager::SetObjectState(const std::string& _Key, const glm::vec3& _Position, int _State)
{
    // Same gate as in SetCurrency: an object changing state during the ending would otherwise
    // leave its key in the next level's file.
    if (m_IsLevelEnding)
        return;
    SaveToLevelCache(_Key + "_" + GetObjectHashKey(_Position), _State);
}

void SaveManager::SaveObjectCurrencyQuantity(const std::string& _Key, const glm::vec3& _Position,
                                             int _Quantity)
{
    SaveToLevelCache(_Key + "_" + GetObjectHashKey(_Position) + "_CurrencyQuantity", _Quantity);
}

void SaveManager::ReachGoal(const std::string& _GoalName)
{
    SaveToLevelCache(std::string(c_GoalSaveKey) + "_" + _GoalName, true);
}

void SaveManager::SetLastDateTime(DateTime _DateTime)
{
    SaveToPlayerCache(c_LastDateTimeKey, Engine::FormatLocalDateTime(_DateTime));
}

void SaveManager::KeepInMemory(const std::string& _Why)
{
    m_IsKeptInMemory = true;
    Engine::Log::Warning("[SaveManager] " + _Why + ": this run stores nothing");
}

bool SaveManager::StoreCachedFile(const std::optional<Engine::SaveSettings>& _File)
{
    // Counts as success, so GoToNextLevel can still advance the level in memory.
    if (m_IsKeptInMemory)
        return true;
    try
    {
        // A file with no settings or no cached copy has nothing to store, and that is not a
        // failure either.
        if (_File && m_Files->CachedFileExists(*_File))
            m_Files->StoreCachedFile(*_File);
        return true;
    }
    catch (const std::exception& _E)
    {
        Engine::Log::Error(std::string("[SaveManager] Error when storing save : ") + _E.what() +
                           " | Stack : " + StackOf("StoreCachedFiles"));
        return false;
    }
}

void SaveManager::StoreCachedFiles()
{
    // Each file on its own: a player file that cannot be stored must not keep the level file back.
    StoreCachedFile(m_PlayerFileSettings);
    StoreCachedFile(m_LevelFileSettings);
}

void SaveManager::GoToNextLevel()
{
    // Stays set even if the steps below fail; only Awake clears it.
    m_IsLevelEnding = true;
    try
    {
        if (!m_PlayerFileSettings)
            throw Engine::SaveError(std::string("the file ") + c_PlayerFile + " was never cached");
        // The next level number reaches storage before the finished level's world leaves it: a kill or
        // a failed store in between must not send the player back to a wiped level.
        const int level = GetLevel();
        // Level 41 becomes 42, while c_MaxLevel stays where it is, so the number never leaves the
        // range GetLevel accepts.
        m_Files->Save<int32_t>(c_LevelSaveKey, std::min(level + 1, c_MaxLevel), *m_PlayerFileSettings);
        if (!StoreCachedFile(m_PlayerFileSettings))
        {
            // Puts the old number back in the cached copy too. Otherwise the next pause could
            // store 42 while the level file still holds the world of level 41. The throw then
            // skips the removals below.
            m_Files->Save<int32_t>(c_LevelSaveKey, level, *m_PlayerFileSettings);
            throw Engine::SaveError("the next level number was not stored: the level file is kept");
        }
        // The cached copy has to go as well as the stored file, or the next store would write the
        // finished world back.
        if (m_LevelFileSettings)
            m_Files->DeleteCachedFile(*m_LevelFileSettings);
        if (!m_IsKeptInMemory)
            m_Files->DeleteStoredFile(c_LevelFile);
        (void)m_Files->CacheFile(c_LevelFile); // nothing there now: an empty copy
        m_LevelFileSettings = m_Files->SettingsFor(c_LevelFile);
    }
    catch (const std::exception& _E)
    {
        Engine::Log::Error(std::string("[SaveManager] Error when gotonextlevel : ") + _E.what() +
                           " | Stack : " + StackOf("GoToNextLevel"));
    }
}

// --- Store moments -----------------------------------------------------------------------------

void SaveManager::StoreWithDate()
{
    // The date goes into the cached copy first, so the store that follows includes it.
    SetLastDateTime(Engine::WallClock::Now());
    StoreCachedFiles();
}

void SaveManager::OnApplicationPause(bool _Paused)
{
    // Only entering a pause stores. Resuming leaves the date alone, so GetLastDateTime can still
    // tell when the player left.
    if (_Paused)
        StoreWithDate();
}

void SaveManager::OnApplicationFocus(bool _Focused)
{
    // A pause and a focus loss may both arrive for one departure; the second just stores again
    // with a slightly later date.
    if (!_Focused)
        StoreWithDate();
}

void SaveManager::OnApplicationQuit()
{
    // The base call comes first, as SingletonMB asks, so IsQuitting is already true while the
    // files are stored.
    SingletonMB<SaveManager>::OnApplicationQuit();
    StoreWithDate();
}
