// SaveManager: the only way the game reads and writes persistent state. Two files: the player file
// (level number, settings, hard currencies, upgrades, play time, last date) and the level file (the
// world of the level being played, emptied when the player flies on). Both are read into memory once;
// writes go to the cached copies, which reach storage on pause, focus loss, quit, GoToNextLevel, and
// with any write once 120 s of game time have passed since the last store.
#pragma once

#include "frame/SingletonMB.h"
#include "platform/core/Event.h"
#include "platform/save/SaveFiles.h"

#include <glm/glm.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class SaveManager : public SingletonMB<SaveManager>
{
public:
    Engine::Event<bool> onSoundToggled; // (_Enabled)

    static constexpr const char* c_PlayerFile = "Save/Player.es3";
    static constexpr const char* c_LevelFile = "Save/Level.es3";
    static constexpr const char* c_GameplayStartedSaveKey = "GameplayStarted";
    static constexpr const char* c_GameplayDurationSaveKey = "GameplayDuration";
    static constexpr const char* c_RatingPopupKey = "RatingPopUp";
    static constexpr const char* c_VibrationKey = "Vibration";
    static constexpr const char* c_SoundSaveKey = "Sound";
    static constexpr const char* c_LastDateTimeKey = "LastDateTime";
    static constexpr float c_StoreCacheFrequency = 120.f;
    static constexpr const char* c_LevelSaveKey = "Level";
    static constexpr const char* c_BonusSaveKey = "Bonus";
    static constexpr const char* c_GoalSaveKey = "Goal";

    using DateTime = std::chrono::system_clock::time_point;

    // Saved numbers come from a file a player may edit: one out of its range is logged and read as the
    // nearest end. Levels are 1 to c_MaxLevel (years of play), counts, upgrade levels and object states
    // at least 0, the play time at least 0 s.
    static constexpr int c_MaxLevel = 1'000'000;

    int GetLevel() const;
    bool IsSoundEnabled() const;
    void SetSoundEnabled(bool _Enabled);
    bool IsVibrationEnabled() const;
    void SetVibrationEnabled(bool _Enabled);
    bool HasRatingPopupAlreadyBeenSeen() const;
    void SetRatingPopupAlreadySeen();
    bool IsGameplayStarted() const;
    void SetGameplayStarted();
    float GetGameplayDuration() const;
    void SetGameplayDuration(float _LevelDuration);

    // _HardCurrency selects the player file, else the level file.
    int GetCurrency(const std::string& _SaveKey, bool _HardCurrency) const;
    void SetCurrency(const std::string& _SaveKey, int _Currency, bool _HardCurrency);
    void ClearCurrency(const std::string& _SaveKey, bool _HardCurrency);

    int GetUpgradeLevel(const std::string& _SaveKey) const;
    void SetUpgradeLevel(const std::string& _SaveKey, int _Level);
    float GetUpgradeBonus(const std::string& _SaveKey) const;
    void SetUpgradeBonus(const std::string& _SaveKey, float _Bonus);

    // ⌊x×100⌋ followed by ⌊z×100⌋, no separator: (1.234, 7, −2.5) gives "123-250".
    static std::string GetObjectHashKey(const glm::vec3& _Position);
    int GetObjectState(const std::string& _Key, const glm::vec3& _Position) const;
    void SetObjectState(const std::string& _Key, const glm::vec3& _Position, int _State);
    int GetObjectCurrencyQuantity(const std::string& _Key, const glm::vec3& _Position) const;
    void SaveObjectCurrencyQuantity(const std::string& _Key, const glm::vec3& _Position, int _Quantity);

    bool IsGoalReached(const std::string& _GoalName) const;
    void ReachGoal(const std::string& _GoalName);

    // The current local date and time when nothing (or nothing readable) was saved.
    DateTime GetLastDateTime() const;
    void SetLastDateTime(DateTime _DateTime);

    // Saves the next level number and stores the player file, then removes the level file. A failed
    // store keeps the old level number and the level file: the level is played again, not lost.
    void GoToNextLevel();

    template <class T> void SaveToPlayerCache(const std::string& _Key, const T& _Value);
    template <class T> void SaveToLevelCache(const std::string& _Key, const T& _Value);
    void StoreCachedFiles();
    // From now on nothing reaches storage (stores and removals are skipped) and the run plays on in
    // memory; _Why is logged once.
    void KeepInMemory(const std::string& _Why);
    bool IsKeptInMemory() const { return m_IsKeptInMemory; }

    void Awake() override;
    void OnApplicationPause(bool _Paused) override;
    void OnApplicationFocus(bool _Focused) override;
    void OnApplicationQuit() override;

private:
    template <class T>
    T Read(const std::optional<Engine::SaveSettings>& _File, const std::string& _Key, T _Default) const;
    template <class T>
    T ReadInRange(const std::optional<Engine::SaveSettings>& _File, const std::string& _Key, T _Default,
                  T _Min, T _Max) const;
    int ReadCount(const std::optional<Engine::SaveSettings>& _File, const std::string& _Key) const;
    template <class T>
    void SaveToCache(const std::optional<Engine::SaveSettings>& _File, const char* _Operation,
                     const std::string& _Key, const T& _Value);
    void CacheFile(const char* _Path, std::optional<Engine::SaveSettings>& _Settings);
    // False, and logged, when the store failed.
    bool StoreCachedFile(const std::optional<Engine::SaveSettings>& _File);
    void StoreWithDate();

    bool m_IsLevelEnding = false;
    bool m_IsKeptInMemory = false;
    std::optional<Engine::SaveSettings> m_PlayerFileSettings;
    std::optional<Engine::SaveSettings> m_LevelFileSettings;
    double m_LastStoreTime = 0.0;
    std::unique_ptr<Engine::SaveFiles> m_Files;
};
