// PlayerStack: what the astronaut carries — one whole amount per currency type, the money first,
// then the level's currencies. Amounts are saved after every change and shown on the HUD and in the
// desk's shop; the currencies that go in the bag are limited by its capacity. Pieces picked up fly
// to the stack and vanish; payments are made of fresh pieces handed to the target, one piece per
// target every 0.05 s.
//
// The astronaut (Player) forwards its currency operations here, starts and stops the transfers
// while it stands still in a zone, collects loose pieces it touches and resets the stack when it dies.
// The desk's upgrades are paid from here (IUpgradeWallet).
#pragma once

#include "platform/content/Content.h"
#include "platform/core/Curve.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "upgrades/UpgradeLinks.h"

#include <cstdint>
#include <vector>

class BonusManager;
class Currency;
class CurrencyData;
class HapticManager;
class ICollectCurrency;
class ILevelCurrencies;
class INeedCurrency;
class IStackHud;
class IStackShop;
class RVBonusData;
class SaveManager;

class PlayerStack : public Engine::Component, public IUpgradeWallet
{
public:
    static constexpr float c_TransferInterval = 0.05f; // seconds between two pieces of one zone
    static constexpr float c_MaxEffectInterval = 0.5f; // seconds between two "MAX" texts
    static constexpr int c_CheatAmount = 100;

    // Authored.
    int m_NbCurrencyGivenMax = 10; // at most this many pieces for one payment of one currency
    const CurrencyData* m_MoneyData = nullptr;
    Engine::TemplateRef m_MaxCapacityEffect; // floating text, shown when the bag is full
    // The flight of a collected piece: its duration, its progress over normalised time, its end scale
    // relative to the start scale, and the height of its arc with the height fraction over time.
    float m_AnimDuration = 0.35f;
    Engine::AnimationCurve m_AnimCurve = Engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    float m_AnimScaleFactor = 0.4f;
    float m_AnimHeight = 1.5f;
    Engine::AnimationCurve m_AnimHeightCurve{
        std::vector<Engine::Keyframe>{{0.f, 0.f, 0.f, 4.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, -4.f, 0.f}}};

    // --- Amounts ----------------------------------------------------------------------------
    // 0 for a currency that is not carried.
    int GetCurrencyCount(const CurrencyData* _CurrencyData) const;
    bool HasCurrency(const CurrencyData* _CurrencyData, int _Amount) const override;
    // Adds to a carried currency (a currency not carried is ignored), saves, refreshes the counters.
    void GiveCurrency(const CurrencyData* _CurrencyData, int _Amount);
    // Subtracts without a lower bound: callers check HasCurrency first.
    void SpendCurrency(const CurrencyData* _CurrencyData, int _Amount) override;
    // Empties a carried currency, only when it is losable.
    void ClearCurrency(const CurrencyData* _CurrencyData);
    const std::vector<const CurrencyData*>& GetCurrencyTypes() const { return m_CurrencyTypes; }

    // --- Bag ----------------------------------------------------------------------------------
    // The sum of the in-bag currencies.
    int GetBagCurrencyCount() const;
    float GetBagPercent() const;
    // False while the bag bonus lifts the capacity.
    bool IsMaxCapacity() const;
    void SetMaxCapacity(int _MaxCapacity);
    int GetMaxCapacity() const { return m_MaxCapacity; }
    bool IsInfiniteStacking() const { return m_IsInfiniteStacking; }

    // --- Transfers ----------------------------------------------------------------------------
    // Takes one piece: counts it at once; it vanishes at once (_Immediate) or after flying here.
    void CollectCurrency(Currency* _Currency, bool _Immediate);
    // Picks from a source every 0.05 s while the bag has room; one sequence per source.
    void CollectCurrency(ICollectCurrency* _CollectCurrency);
    void StopCollectCurrency(ICollectCurrency* _CollectCurrency);
    // Pays a target every 0.05 s, currency by currency in carrying order; one sequence per target.
    void GiveCurrency(INeedCurrency* _NeedCurrency);
    void StopGiveCurrency(INeedCurrency* _NeedCurrency);

    // --- Display and save ---------------------------------------------------------------------
    // The HUD's alert every time; the floating "MAX" at most once per 0.5 s.
    void PlayBagFullEffect();
    // The astronaut died: every losable currency drops to 0.
    void ResetStack();
    void SaveStack();
    void LoadStack();
    void RefreshCounters();
    void RefreshShop();
    // Debug: 100 of every carried currency.
    void GiveCurrencyCheat();

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    struct ZoneSequence
    {
        Engine::ObjectId m_Zone;
        Engine::SequenceHandle m_Sequence;
    };

    int IndexOf(const CurrencyData* _CurrencyData) const;
    void AddToAmount(int _Index, int64_t _Delta);
    void RefreshBagCounter();
    void PlayHaptic();
    void OnBonusActivated(const RVBonusData* _Bonus, bool _Enabled);
    Engine::Sequence Fly(Engine::Ref<Currency> _Piece);
    Engine::Sequence PickFrom(Engine::Ref<ICollectCurrency> _Zone);
    Engine::Sequence PayInto(Engine::Ref<INeedCurrency> _Zone);
    static bool IsRunning(const std::vector<ZoneSequence>& _Map, Engine::ObjectId _Zone);
    static void Forget(std::vector<ZoneSequence>& _Map, Engine::ObjectId _Zone);
    void Stop(std::vector<ZoneSequence>& _Map, Engine::ObjectId _Zone);

    Engine::Ref<BonusManager> m_BonusManager;
    Engine::Ref<SaveManager> m_SaveManager;
    Engine::Ref<IStackHud> m_ProgressionView;
    Engine::Ref<IStackShop> m_DeskView;
    Engine::Ref<HapticManager> m_HapticManager;
    Engine::Ref<ILevelCurrencies> m_CurrentLevel;

    // Until the "Stacking" upgrade sets it through the player.
    int m_MaxCapacity = 20;
    std::vector<const CurrencyData*> m_CurrencyTypes;
    std::vector<int> m_CurrencyAmount; // same indices
    std::vector<ZoneSequence> m_CollectSequences;
    std::vector<ZoneSequence> m_GiveSequences;
    double m_LastMaxEffectTime = -1e9;
    bool m_IsInfiniteStacking = false;
    Engine::Subscription m_BonusSubscription;
};
