// GenerateCurrency: an extractor. Dormant until its revivable revives, then locked behind its unlock
// price; once paid (or unlocked from the save, or by its table at start) it makes one piece of its
// currency every period into a stock that stops at its capacity, and the astronaut standing by draws
// the stock piece by piece (the machine's object is a "CollectCurrency" source). Period and capacity
// come from the machine's upgrade table, raised with the price carried or with a rewarded video.
//
// A full stock holds its period: the next piece comes a whole period after the stock drops below
// capacity. While the game is closed the machine goes on at a fiftieth of its speed: the whole time
// since the last saved date counts, capped at the capacity, and the stock is full once the game
// stayed closed past the first reminder (which calls the player back to full machines); a clock set
// back makes nothing.
//
//   {"type": "GenerateCurrency", "m_Revivable": "", "m_CurrencyData": "Currencies/Stone",
//    "m_NeedCurrency": "Unlock", "m_Extractor": "Look", "m_GenerateCurrencyUIPrefab": "UI/MachineStock",
//    "m_UpgradeUIPrefab": "UI/MachineUpgrade", "m_GenerateCurrencyUILocalPos": [0, 3, 0],
//    "m_UpgradeUILocalPos": [1.8, 1.2, 0], "m_UpgradeSaveKey": "StoneDrill",
//    "m_UpgradeData": "Machines/StoneDrill"}
#pragma once

#include "economy/ICollectCurrency.h"
#include "frame/IStateObject.h"
#include "platform/content/Content.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

class CurrencyData;
class Extractor;
class GenerateCurrencyUI;
class IUpgradeWallet;
class LevelUpgradeData;
class NeedCurrency;
class Revivable;
class SaveManager;
class WorldUpgradeUI;

class GenerateCurrency : public Engine::Component, public ICollectCurrency, public IStateObject
{
public:
    static constexpr float c_OfflineEarningsFactor = 50.f; // closed, it runs this many times slower
    static constexpr const char* c_LayerName = "CollectCurrency";
    static constexpr const char* c_RVPlacement = "RVMachineUpgrade";

    Engine::Event<> onUpgrade;
    Engine::Event<> onPickCurrency;

    // Authored.
    Engine::Ref<Revivable> m_Revivable;
    const CurrencyData* m_CurrencyData = nullptr;
    Engine::Ref<NeedCurrency> m_NeedCurrency;
    Engine::Ref<Extractor> m_Extractor;
    Engine::TemplateRef m_GenerateCurrencyUIPrefab;
    Engine::TemplateRef m_UpgradeUIPrefab;
    glm::vec3 m_GenerateCurrencyUILocalPos{0.f};
    glm::vec2 m_GenerateCurrencyUIOffsets{0.f};
    glm::vec3 m_UpgradeUILocalPos{0.f};
    glm::vec2 m_UpgradeUIOffsets{0.f};
    std::string m_UpgradeSaveKey;
    const LevelUpgradeData* m_UpgradeData = nullptr;

    // The stock after _ElapsedSeconds closed: ⌊⌊s ÷ 50⌋ ÷ period⌋ pieces more, up to the capacity; never
    // less than the stock it had.
    static int32_t GetOfflineStock(int64_t _ElapsedSeconds, float _GenFrequency, int32_t _Count,
                                   int32_t _MaxCapacity);

    // --- ICollectCurrency ------------------------------------------------------------------------
    bool HasCurrency() const override { return m_Count > 0; }
    // A passive piece at the machine, the stock one lower (saved); none from an empty stock.
    Currency* PickCurrency() override;

    bool IsGenerating() const { return m_IsGenerating; }
    bool IsUnlocked() const { return m_IsUnlocked; }
    int32_t GetCount() const { return m_Count; }
    int32_t GetMaxCapacity() const { return m_MaxCapacity; }
    float GetGenFrequency() const { return m_GenFrequency * m_GenFrequencyFactor; }
    int GetLevel() const;
    // The next level, for free; nothing unless unlocked or at the last level.
    void Upgrade();
    // The upgrade panel's button: pays the next level when the astronaut carries it, else offers the
    // rewarded video that gives it.
    void OnUpgradeButton();
    GenerateCurrencyUI* GetStockUI() const;
    WorldUpgradeUI* GetUpgradeUI() const;

    // --- IStateObject: "level", "unlocked", "stock", "capacity" ----------------------------------
    const char* GetStateKind() const override { return "GenerateCurrency"; }
    void WriteState(nlohmann::json& _Entry) const override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;
    void Update() override;

private:
    void LoadState();
    void RefreshUpgrade();
    void OnRevived(bool _Immediate);
    void OnUnlocked();
    void SetGenerating(bool _Generating, bool _Immediate);
    void SetFactor(float _Factor);
    void ShowStock();
    void SaveStock();
    glm::vec3 Position() const { return GetGameObject()->GetPosition(); }

    bool m_IsUnlocked = false;
    bool m_IsGenerating = false;
    bool m_IsFull = false;
    double m_Time = 0.0;
    Engine::Ref<IUpgradeWallet> m_PlayerStack;
    Engine::Ref<SaveManager> m_SaveManager;
    Engine::Ref<GenerateCurrencyUI> m_GenerateCurrencyUI;
    Engine::Ref<WorldUpgradeUI> m_UpgradeUI;
    float m_GenFrequency = 1.f;
    float m_GenFrequencyFactor = 1.f;
    int32_t m_Count = 0;
    int32_t m_MaxCapacity = 0;
    Engine::Subscriptions m_Subscriptions;
};
