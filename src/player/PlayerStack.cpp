/*
 * Holds how much of each currency the astronaut carries and keeps the save, the HUD and the desk's
 * shop in step with it. Types and amounts are parallel lists sharing an index: Awake puts the
 * money at index 0, and Start then appends the level's currencies. A change of amount goes through
 * SaveStack, which saves, refreshes the shop and raises onCurrencyChanged, and then through
 * RefreshCounters for the HUD. The bag is no separate store but the sum of the amounts whose type
 * is marked as in the bag.
 */
#include "player/PlayerStack.h"

#include "bonus/BonusManager.h"
#include "camera/TextEffect.h"
#include "economy/CurrencyData.h"
#include "frame/SaveManager.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "player/StackLinks.h"
#include "services/HapticManager.h"

#include <algorithm>
#include <cassert>
#include <limits>

using namespace Engine;

REGISTER_COMPONENT(PlayerStack);

void PlayerStack::Reflect(Reflector& _R)
{
    _R.Field("m_NbCurrencyGivenMax", m_NbCurrencyGivenMax);
    _R.Field("m_MoneyData", m_MoneyData);
    _R.Field("m_MaxCapacityEffect", m_MaxCapacityEffect);
    _R.Field("m_AnimDuration", m_AnimDuration);
    _R.Field("m_AnimCurve", m_AnimCurve);
    _R.Field("m_AnimScaleFactor", m_AnimScaleFactor);
    _R.Field("m_AnimHeight", m_AnimHeight);
    _R.Field("m_AnimHeightCurve", m_AnimHeightCurve);
}

std::string PlayerStack::Validate() const
{
    if (!m_MoneyData)
        return "m_MoneyData: the stack always carries the money";
    if (m_NbCurrencyGivenMax < 0)
        return "m_NbCurrencyGivenMax: " + std::to_string(m_NbCurrencyGivenMax) + " must not be negative";
    return {};
}

void PlayerStack::Awake()
{
    assert(m_MoneyData && "PlayerStack needs m_MoneyData");
    m_BonusManager = BonusManager::Instance();
    m_SaveManager = SaveManager::Instance();
    m_ProgressionView = FindObjectOfType<IStackHud>();
    m_DeskView = FindObjectOfType<IStackShop>();
    m_HapticManager = HapticManager::Instance();

    SaveManager* save = m_SaveManager.Get();
    int money = save ? save->GetCurrency(m_MoneyData->m_SaveKey, m_MoneyData->m_IsHardCurrency) : 0;
    // The money must stay first: RefreshCounters shows index 0 as money and the rest as level
    // currencies.
    m_CurrencyTypes = {m_MoneyData};
    m_CurrencyAmount = {money};
    if (IStackHud* hud = m_ProgressionView.Get())
    {
        hud->RegisterMoney(m_MoneyData);
        hud->SetMoney(money);
    }
    if (BonusManager* bonus = m_BonusManager.Get())
        m_BonusSubscription =
            bonus->onBonusActivated.Subscribe([this](const RVBonusData* _Bonus, glm::vec3, bool _Enabled)
                                              { OnBonusActivated(_Bonus, _Enabled); });
}

void PlayerStack::Start()
{
    // Loading relies on the money from Awake being in the list, so that a level which also lists
    // the money does not add it twice.
    m_CurrentLevel = FindObjectOfType<ILevelCurrencies>();
    LoadStack();
    // The bag counter reads the real capacity before anything is picked up.
    RefreshBagCounter();
}

void PlayerStack::OnDisable()
{
    // The engine ends the sequences with the component.
    m_CollectSequences.clear();
    m_GiveSequences.clear();
}

// --- Amounts -----------------------------------------------------------------------------------

int PlayerStack::IndexOf(const CurrencyData* _CurrencyData) const
{
    // Types are matched by pointer, so two assets with the same save key would still be different
    // currencies. A result of -1 means the currency is not carried.
    auto it = std::find(m_CurrencyTypes.begin(), m_CurrencyTypes.end(), _CurrencyData);
    return it == m_CurrencyTypes.end() ? -1 : int(it - m_CurrencyTypes.begin());
}

void PlayerStack::AddToAmount(int _Index, int64_t _Delta)
{
    // Saturates instead of wrapping around.
    int64_t sum = m_CurrencyAmount[_Index] + _Delta;
    // The sum is made in 64 bits because int would overflow before it could be clamped: 2147483000
    // plus 1000 becomes 2147483647. There is no floor at zero.
    m_CurrencyAmount[_Index] =
        int(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int PlayerStack::GetCurrencyCount(const CurrencyData* _CurrencyData) const
{
    int index = IndexOf(_CurrencyData);
    return index < 0 ? 0 : m_CurrencyAmount[index];
}

bool PlayerStack::HasCurrency(const CurrencyData* _CurrencyData, int _Amount) const
{
    // A currency that is not carried counts as 0, so it satisfies an amount of 0 but nothing
    // above.
    return GetCurrencyCount(_CurrencyData) >= _Amount;
}

void PlayerStack::GiveCurrency(const CurrencyData* _CurrencyData, int _Amount)
{
    int index = IndexOf(_CurrencyData);
    // A currency the stack does not carry is ignored, with no save and no event; giving never adds
    // a type.
    if (index < 0)
        return;
    AddToAmount(index, _Amount);
    SaveStack();
    RefreshCounters();
}

void PlayerStack::SpendCurrency(const CurrencyData* _CurrencyData, int _Amount)
{
    int index = IndexOf(_CurrencyData);
    if (index < 0)
        return;
    // Widened before the sign is turned, since negating the smallest int would overflow. The
    // balance is not checked, so spending 50 out of 30 leaves -20; HasCurrency is the question to
    // ask first.
    AddToAmount(index, -int64_t(_Amount));
    SaveStack();
    RefreshCounters();
}

void PlayerStack::ClearCurrency(const CurrencyData* _CurrencyData)
{
    int index = IndexOf(_CurrencyData);
    // The index test must come first: a null currency is never in the list, so it returns before
    // the pointer is read. A currency not marked losable keeps its amount.
    if (index < 0 || !_CurrencyData->m_IsLosable)
        return;
    m_CurrencyAmount[index] = 0;
    SaveStack();
    RefreshCounters();
}

void PlayerStack::GiveCurrencyCheat()
{
    // Each GiveCurrency raises onCurrencyChanged, so a copy is walked in case a listener changes
    // the list.
    std::vector<const CurrencyData*> types = m_CurrencyTypes;
    for (const CurrencyData* type : types)
        GiveCurrency(type, c_CheatAmount);
}

// --- Bag ---------------------------------------------------------------------------------------

int PlayerStack::GetBagCurrencyCount() const
{
    // Added in 64 bits and clamped at the end, as several large amounts together can exceed an
    // int.
    int64_t sum = 0;
    for (size_t i = 0; i < m_CurrencyTypes.size(); ++i)
        if (m_CurrencyTypes[i]->m_IsInBag)
            sum += m_CurrencyAmount[i];
    return int(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

float PlayerStack::GetBagPercent() const
{
    // A bag without room reads as full.
    if (m_MaxCapacity <= 0)
        return 1.f;
    // Not capped at 1: 12 pieces in a bag of 10 give 1.2, which can happen after infinite stacking
    // or a lowered capacity.
    return float(GetBagCurrencyCount()) / float(m_MaxCapacity);
}

bool PlayerStack::IsMaxCapacity() const
{
    // Compares with >= because the bag may hold more than its capacity, for instance when infinite
    // stacking ends; the surplus is kept, but the bag then counts as full.
    return !m_IsInfiniteStacking && GetBagCurrencyCount() >= m_MaxCapacity;
}

void PlayerStack::SetMaxCapacity(int _MaxCapacity)
{
    m_MaxCapacity = _MaxCapacity;
    RefreshBagCounter();
}

void PlayerStack::OnBonusActivated(const RVBonusData* _Bonus, bool _Enabled)
{
    if (!_Bonus || _Bonus->m_BonusKey != "BagTimed")
        return;
    m_IsInfiniteStacking = _Enabled;
    RefreshBagCounter();
}

// --- Display and save --------------------------------------------------------------------------

void PlayerStack::PlayBagFullEffect()
{
    // The HUD alert plays on each call, while the effect in the world is held back until
    // c_MaxEffectInterval has passed since the last one.
    if (IStackHud* hud = m_ProgressionView.Get())
        hud->PlayBagFullAlert();
    double now = Time::Now();
    if (now - m_LastMaxEffectTime < c_MaxEffectInterval)
        return;
    m_LastMaxEffectTime = now;
    if (!m_MaxCapacityEffect)
        return;
    GameObject* effect = Instantiate(m_MaxCapacityEffect, GetGameObject());
    effect->SetLocalPosition(glm::vec3(0.f));
    effect->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    if (ITextEffect* text = effect->GetComponentInChildren<ITextEffect>())
        text->Play("MAX", glm::vec4(1.f));
}

void PlayerStack::ResetStack()
{
    // Zeroes the losable amounts directly, so the whole reset costs one save and one event instead
    // of one for each currency.
    for (size_t i = 0; i < m_CurrencyTypes.size(); ++i)
        if (m_CurrencyTypes[i]->m_IsLosable)
            m_CurrencyAmount[i] = 0;
    SaveStack();
    RefreshCounters();
}

void PlayerStack::SaveStack()
{
    // Writes all carried amounts, not just the changed one. Without a save manager the shop and
    // the listeners below are still told.
    if (SaveManager* save = m_SaveManager.Get())
        for (size_t i = 0; i < m_CurrencyTypes.size(); ++i)
            save->SetCurrency(m_CurrencyTypes[i]->m_SaveKey, m_CurrencyAmount[i],
                              m_CurrencyTypes[i]->m_IsHardCurrency);
    RefreshShop();
    // Listeners see the new amounts, but the methods here refresh the HUD counters only after this
    // returns.
    onCurrencyChanged.Invoke();
}

void PlayerStack::LoadStack()
{
    ILevelCurrencies* level = m_CurrentLevel.Get();
    if (!level)
        return;
    SaveManager* save = m_SaveManager.Get();
    IStackHud* hud = m_ProgressionView.Get();
    IStackShop* shop = m_DeskView.Get();
    for (const CurrencyData* type : level->GetLevelCurrencies())
    {
        if (!type)
            continue;
        // A second entry would never be reached by IndexOf, yet SaveStack would write its outdated
        // amount over the real one under the same key.
        if (IndexOf(type) >= 0)
        {
            Log::Warning("PlayerStack: the level lists the currency " + type->GetPath() +
                         " more than once (or lists the money); it is carried once");
            continue;
        }
        int amount = save ? save->GetCurrency(type->m_SaveKey, type->m_IsHardCurrency) : 0;
        // Both lists grow together, or the shared index would no longer match.
        m_CurrencyTypes.push_back(type);
        m_CurrencyAmount.push_back(amount);
        if (hud)
        {
            hud->RegisterCurrency(type);
            hud->SetCurrency(type->GetName(), amount);
        }
        if (shop && type->m_CanBeSold)
        {
            shop->RegisterShopLine(type, amount);
            shop->RefreshShopLine(type, amount > 0, amount);
        }
    }
}

void PlayerStack::RefreshCounters()
{
    IStackHud* hud = m_ProgressionView.Get();
    if (!hud)
        return;
    hud->SetMoney(m_CurrencyAmount[0]);
    // Starts at 1 because the money at index 0 has its own display.
    for (size_t i = 1; i < m_CurrencyTypes.size(); ++i)
        hud->SetCurrency(m_CurrencyTypes[i]->GetName(), m_CurrencyAmount[i]);
    RefreshBagCounter();
}

void PlayerStack::RefreshBagCounter()
{
    if (IStackHud* hud = m_ProgressionView.Get())
        hud->SetBagCounter(GetBagCurrencyCount(), m_MaxCapacity, m_IsInfiniteStacking);
}

void PlayerStack::RefreshShop()
{
    IStackShop* shop = m_DeskView.Get();
    if (!shop)
        return;
    // Only sellable currencies have a shop line; the flag passed along tells whether there is any
    // amount to sell.
    for (size_t i = 0; i < m_CurrencyTypes.size(); ++i)
        if (m_CurrencyTypes[i]->m_CanBeSold)
            shop->RefreshShopLine(m_CurrencyTypes[i], m_CurrencyAmount[i] > 0, m_CurrencyAmount[i]);
}

void PlayerStack::PlayHaptic()
{
    if (HapticManager* haptics = m_HapticManager.Get())
        haptics->PlayLightHaptic();
}
