/*
 * Takes payment towards fixed amounts of currencies and raises onValidated when the last one is
 * met. Awake reads the paid counts from the level save and makes the panel if something is still
 * owed. GiveCurrency counts and saves an instalment at once, then flies the piece in; the landing
 * calls OnPieceLanded, which lowers the in-flight amount and redraws the panel. The paid count
 * therefore runs ahead of the panel by the pieces in the air. The payer must ask CanGiveCurrency
 * first, since that is where m_IsEnabled is tested.
 */
#include "economy/NeedCurrency.h"

#include "economy/Currency.h"
#include "economy/CurrencyData.h"
#include "economy/WorldCurrencyUI.h"
#include "frame/SaveManager.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

REGISTER_COMPONENT(NeedCurrency);

using namespace Engine;

void NeedCurrency::Need::Reflect(Reflector& _R)
{
    _R.Field("m_Data", m_Data);
    _R.Field("m_Count", m_Count);
}

void NeedCurrency::Reflect(Reflector& _R)
{
    _R.Field("m_CurrencyUIPrefab", m_CurrencyUIPrefab);
    _R.Field("m_Needs", m_Needs);
    _R.Field("m_UILocalPos", m_UILocalPos);
    _R.Field("m_UIOffsets", m_UIOffsets);
    _R.Field("m_IsEnabled", m_IsEnabled);
}

std::string NeedCurrency::Validate() const
{
    // The panel keys its lines by the currency asset's name: one need per name.
    std::set<std::string> names;
    for (size_t i = 0; i < m_Needs.size(); ++i)
    {
        const std::string field = "m_Needs[" + std::to_string(i) + "]";
        const Need& need = m_Needs[i];
        // Tested first because the name check below reads through m_Data.
        if (!need.m_Data)
            return field + ".m_Data: a need asks for a currency";
        // Zero is allowed: such a need counts as met from the start, since 0 given >= 0 asked.
        if (need.m_Count < 0)
            return field + ".m_Count: the amount asked cannot be negative (" + std::to_string(need.m_Count) +
                   ")";
        if (!names.insert(need.m_Data->GetName()).second)
            return field + ".m_Data: the currency " + need.m_Data->GetName() + " is asked twice";
    }
    return {};
}

std::string NeedCurrency::GetSaveKey(size_t _Index) const
{
    // Need 1 of an object named "Bridge" gives "Bridge_NeedCurrency_1". Renaming the object,
    // moving it or reordering its needs makes it look under another key, so payments already saved
    // are no longer found.
    return GetGameObject()->GetName() + c_SaveKeyInfix + std::to_string(_Index);
}

void NeedCurrency::Awake()
{
    m_SaveManager = SaveManager::Instance();
    // Starts true and is cleared by any unmet need, so an object with no needs counts as paid and
    // gets no panel.
    m_IsValidated = true;
    SaveManager* save = m_SaveManager.Get();
    const glm::vec3 position = GetGameObject()->GetPosition();
    for (size_t i = 0; i < m_Needs.size(); ++i)
    {
        Need& need = m_Needs[i];
        // Without a save manager every need starts with nothing paid.
        need.SetGivenCount(save ? save->GetObjectState(GetSaveKey(i), position) : 0);
        if (!need.IsValidated())
            m_IsValidated = false;
    }
    // Paid in an earlier run: no panel, and onValidated is never raised; the owner reads IsValidated.
    if (!m_IsValidated)
        CreatePanel();
}

void NeedCurrency::CreatePanel()
{
    m_CurrencyUI = WorldCurrencyUI::Create(m_CurrencyUIPrefab, GetGameObject(), m_UILocalPos, m_UIOffsets);
    WorldCurrencyUI* panel = m_CurrencyUI.Get();
    if (!panel)
        return;
    for (const Need& need : m_Needs)
    {
        panel->RegisterCurrency(need.m_Data);
        panel->SetCurrency(need.m_Data->GetName(), need.GetRemCount());
        // A need already met in an earlier run has its line switched off while the others stay.
        panel->EnableCurrency(need.m_Data->GetName(), !need.IsValidated());
    }
    panel->GetGameObject()->SetActive(m_IsEnabled);
}

WorldCurrencyUI* NeedCurrency::GetCurrencyUI() const
{
    return m_CurrencyUI.Get();
}

void NeedCurrency::SetEnabled(bool _Enabled)
{
    m_IsEnabled = _Enabled;
    if (WorldCurrencyUI* panel = m_CurrencyUI.Get())
        panel->GetGameObject()->SetActive(_Enabled);
}

float NeedCurrency::GetProgression() const
{
    // Also covers a price that asks for nothing, which the division below would report as 0.
    if (m_IsValidated)
        return 1.f;
    int64_t given = 0, asked = 0;
    for (const Need& need : m_Needs)
    {
        given += need.GetGivenCount();
        asked += need.m_Count;
    }
    // With 5 of 20 paid on one need and 10 of 10 on another, the result is 15 / 30 = 0.5. The sums
    // are 64-bit so that large amounts cannot overflow, and the clamp holds the result at 1 when a
    // save has more paid than is asked now.
    return asked > 0 ? std::clamp(float(double(given) / double(asked)), 0.f, 1.f) : 0.f;
}

bool NeedCurrency::CanGiveCurrency() const
{
    return m_IsEnabled && std::any_of(m_Needs.begin(), m_Needs.end(),
                                      [](const Need& _Need) { return !_Need.IsValidated(); });
}

bool NeedCurrency::CanGiveCurrency(const CurrencyData* _Currency) const
{
    return m_IsEnabled && std::any_of(m_Needs.begin(), m_Needs.end(),
                                      [&](const Need& _Need) {
                                          return _Need.m_Data == _Currency && !_Need.IsValidated() &&
                                                 _Need.GetRemCount() > 0;
                                      });
}

bool NeedCurrency::CanGiveCurrency(const CurrencyData* _Currency, int32_t _Amount) const
{
    // With 3 missing, an amount of 3 is accepted and 5 is refused whole, not taken in part.
    return CanGiveCurrency(_Currency) && GetCurrencyAmount(_Currency) >= _Amount;
}

int32_t NeedCurrency::GetCurrencyAmount(const CurrencyData* _Currency) const
{
    auto it = std::find_if(m_Needs.begin(), m_Needs.end(),
                           [&](const Need& _Need) { return _Need.m_Data == _Currency; });
    return it == m_Needs.end() ? 0 : it->GetRemCount();
}

void NeedCurrency::GiveCurrency(Currency* _Piece, int32_t _Amount)
{
    if (!_Piece)
        return;
    const CurrencyData* currency = _Piece->m_CurrencyData;
    const glm::vec3 position = GetGameObject()->GetPosition();
    // One past the last index means that no need counted the piece; OnPieceLanded's range check
    // then leaves the in-flight amounts alone.
    size_t counted = m_Needs.size();
    for (size_t i = 0; i < m_Needs.size(); ++i)
    {
        Need& need = m_Needs[i];
        // With 20 asked and 18 paid, an amount of 3 gives 2 - 3 = -1 and is not counted, while 2
        // gives 0 and completes the need.
        if (need.m_Data != currency || need.GetRemCount() - _Amount < 0)
            continue;
        need.SetGivenCount(need.GetGivenCount() + _Amount);
        need.m_InFlightCount += _Amount;
        counted = i;
        if (SaveManager* save = m_SaveManager.Get())
            save->SetObjectState(GetSaveKey(i), position, need.GetGivenCount());
    }

    // The need may be gone by the time the piece lands; the piece goes anyway.
    _Piece->MoveTo(position,
                   [self = Ref<NeedCurrency>(this), counted, _Amount](Currency* _Landed)
                   {
                       if (NeedCurrency* need = self.Get())
                           need->OnPieceLanded(counted, _Amount);
                       Engine::Destroy(_Landed->GetGameObject());
                   });

    // The flag test keeps a piece given after validation from raising onValidated again.
    if (m_IsValidated ||
        !std::all_of(m_Needs.begin(), m_Needs.end(), [](const Need& _Need) { return _Need.IsValidated(); }))
        return;
    // The flag is set and the need disabled before the event, so listeners see the finished state,
    // and a listener that calls SetEnabled has the last word.
    m_IsValidated = true;
    SetEnabled(false);
    onValidated.Invoke();
}

void NeedCurrency::OnPieceLanded(size_t _Need, int32_t _Amount)
{
    if (_Need < m_Needs.size())
        m_Needs[_Need].m_InFlightCount -= _Amount;
    RefreshPanel();
}

void NeedCurrency::RefreshPanel()
{
    WorldCurrencyUI* panel = m_CurrencyUI.Get();
    if (!panel)
        return;
    for (const Need& need : m_Needs)
    {
        // Pieces still flying count as missing, so the number drops as each one lands.
        const int32_t shown = need.GetRemCount() + need.m_InFlightCount;
        // With 20 asked, 18 paid and 2 of those still flying, shown is 2 + 2 = 4. The line goes
        // away only once nothing is missing and the last piece has landed.
        panel->EnableCurrency(need.m_Data->GetName(), shown > 0);
        if (shown > 0)
            panel->SetCurrency(need.m_Data->GetName(), shown);
    }
}

void NeedCurrency::WriteState(nlohmann::json& _Entry) const
{
    _Entry["enabled"] = m_IsEnabled;
    _Entry["validated"] = m_IsValidated;
    nlohmann::json missing = nlohmann::json::object();
    // The amount is held at 0 or more: a save with 15 paid against 10 asked would otherwise give
    // -5.
    for (const Need& need : m_Needs)
        if (need.m_Data)
            missing[need.m_Data->m_SaveKey] = std::max(need.GetRemCount(), 0);
    _Entry["missing"] = missing;
    // The object this price belongs to: the nearest one above it with game state.
    GameObject* parent = GetGameObject()->GetParent();
    // The search starts at the parent because this component is an IStateObject itself and could
    // be found as its own owner.
    IStateObject* owner = parent ? parent->GetComponentInParent<IStateObject>() : nullptr;
    Component* ownerComponent = dynamic_cast<Component*>(owner);
    _Entry["owner"] = ownerComponent ? nlohmann::json(ownerComponent->GetGameObject()->GetName()) : nullptr;
}
