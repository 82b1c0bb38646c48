/*
 * Takes dropped pieces of one currency into the zone's slots and lets a machine draw the settled
 * ones out again. An offer is tested by the CanGiveCurrency overloads, each building on the
 * simpler one, before GiveCurrency passes the piece to the base zone. PickCurrencyCount later
 * frees the slots, and the taker must follow it with TookCurrency, because the pick itself leaves
 * the saved count as it was. Giving, picking and enabling all end in a panel refresh from
 * GetCapacity.
 */
#include "economy/CurrencyZone_Dropable.h"

#include "economy/Currency.h"
#include "economy/CurrencyData.h"
#include "economy/WorldCurrencyUI.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"

#include <nlohmann/json.hpp>

REGISTER_COMPONENT(CurrencyZone_Dropable);

using namespace Engine;

void CurrencyZone_Dropable::Reflect(Reflector& _R)
{
    CurrencyZone::Reflect(_R);
    _R.Field("m_CurrencyUIPrefab", m_CurrencyUIPrefab);
    _R.Field("m_AllowedCurrency", m_AllowedCurrency);
    _R.Field("m_UILocalPos", m_UILocalPos);
    _R.Field("m_UIOffsets", m_UIOffsets);
    _R.Field("m_Enabled", m_Enabled);
}

std::string CurrencyZone_Dropable::Validate() const
{
    if (std::string problem = CurrencyZone::Validate(); !problem.empty())
        return problem;
    if (!m_AllowedCurrency)
        return "m_AllowedCurrency: a droppable zone takes one currency";
    return {};
}

void CurrencyZone_Dropable::Awake()
{
    CurrencyZone::Awake();
    m_CurrencyUI = WorldCurrencyUI::Create(m_CurrencyUIPrefab, GetGameObject(), m_UILocalPos, m_UIOffsets);
    WorldCurrencyUI* panel = m_CurrencyUI.Get();
    if (!panel)
        return;
    // The panel finds a currency's number by asset name, so the currency is registered before
    // ShowCapacity sets that number.
    panel->RegisterCurrency(m_AllowedCurrency);
    ShowCapacity();
    panel->GetGameObject()->SetActive(m_Enabled);
}

WorldCurrencyUI* CurrencyZone_Dropable::GetCurrencyUI() const
{
    return m_CurrencyUI.Get();
}

void CurrencyZone_Dropable::ShowCapacity()
{
    if (WorldCurrencyUI* panel = m_CurrencyUI.Get(); panel && m_AllowedCurrency)
        panel->SetCurrency(m_AllowedCurrency->GetName(), GetCapacity());
}

void CurrencyZone_Dropable::SetEnabled(bool _Enabled)
{
    m_Enabled = _Enabled;
    // The number is refreshed before the panel is switched on, so it does not appear with an old
    // count.
    ShowCapacity();
    if (WorldCurrencyUI* panel = m_CurrencyUI.Get())
        panel->GetGameObject()->SetActive(_Enabled);
}

bool CurrencyZone_Dropable::CanGiveCurrency() const
{
    return m_Enabled && CanAddCurrency();
}

bool CurrencyZone_Dropable::CanGiveCurrency(const CurrencyData* _Currency) const
{
    return CanGiveCurrency() && _Currency == m_AllowedCurrency;
}

// One piece fills one slot and stands for one unit: a piece worth more would lose the rest.
bool CurrencyZone_Dropable::CanGiveCurrency(const CurrencyData* _Currency, int32_t _Amount) const
{
    return _Amount == 1 && CanGiveCurrency(_Currency);
}

int32_t CurrencyZone_Dropable::GetCurrencyAmount(const CurrencyData* _Currency) const
{
    int32_t count = 0;
    // With one landed piece, one still flying in and one free slot, the result is 1.
    for (const DropSpot& spot : m_DropSpots)
        if (Currency* piece = spot.m_Currency.Get();
            !spot.m_IsFree && !spot.m_IsMoving && piece && piece->m_CurrencyData == _Currency)
            ++count;
    return count;
}

void CurrencyZone_Dropable::GiveCurrency(Currency* _Piece, int32_t)
{
    AddCurrency(_Piece, false);
    // The count is redrawn at the hand-over; the landing does not redraw it.
    ShowCapacity();
}

bool CurrencyZone_Dropable::HasCurrencyCount(const CurrencyData* _Currency, int32_t _Count) const
{
    return GetCurrencyAmount(_Currency) >= _Count;
}

std::vector<Currency*> CurrencyZone_Dropable::PickCurrencyCount(const CurrencyData* _Currency, int32_t _Count)
{
    std::vector<Currency*> picked;
    for (DropSpot& spot : m_DropSpots)
    {
        if (int32_t(picked.size()) >= _Count)
            break;
        // The piece is read before FreeSpot, so the result does not depend on what the slot holds
        // afterwards. For a count of 2 with settled pieces in slots 0, 2 and 3 and one flying into
        // slot 1, slots 0 and 2 are emptied and slot 3 keeps its piece.
        Currency* piece = spot.m_Currency.Get();
        if (spot.m_IsFree || spot.m_IsMoving || !piece || piece->m_CurrencyData != _Currency)
            continue;
        FreeSpot(spot);
        picked.push_back(piece);
    }
    ShowCapacity();
    return picked;
}

void CurrencyZone_Dropable::TookCurrency(int32_t _Amount)
{
    SaveCount(GetSavedCount() - _Amount);
}

void CurrencyZone_Dropable::OnCurrencyPlaced(Currency* _Piece)
{
    // A landed piece is input for the machine, so it is made non-interactable here.
    _Piece->EnableBase(false);
    _Piece->SetInteractable(false);
}

void CurrencyZone_Dropable::WriteState(nlohmann::json& _Entry) const
{
    CurrencyZone::WriteState(_Entry);
    // Written after the base entry, so the allowed currency's key is the one that stays under
    // "currency".
    if (m_AllowedCurrency)
        _Entry["currency"] = m_AllowedCurrency->m_SaveKey;
}
