/*
 * Makes landed pieces collectable and ties each pickup to its slot: OnCurrencyPlaced subscribes to
 * the piece's onCollected, and OnPicked then frees the slot, raises onPickCurrency and lowers the
 * saved count.
 */
#include "economy/CurrencyZone_Pickable.h"

#include "economy/Currency.h"
#include "platform/content/Registry.h"

REGISTER_COMPONENT(CurrencyZone_Pickable);

void CurrencyZone_Pickable::OnCurrencyPlaced(Currency* _Piece)
{
    // Subscriptions share the slots' indices, so the list needs the same length before one is
    // stored.
    m_PieceSubscriptions.resize(m_DropSpots.size());
    for (size_t i = 0; i < m_DropSpots.size(); ++i)
        if (m_DropSpots[i].m_Currency.Get() == _Piece)
            m_PieceSubscriptions[i] =
                _Piece->onCollected.Subscribe([this](Currency* _Picked) { OnPicked(_Picked); });
    _Piece->EnableBase(false);
    _Piece->SetInteractable(true);
}

void CurrencyZone_Pickable::OnPicked(Currency* _Piece)
{
    for (size_t i = 0; i < m_DropSpots.size(); ++i)
    {
        DropSpot& spot = m_DropSpots[i];
        if (spot.m_IsFree || spot.m_Currency.Get() != _Piece)
            continue;
        m_PieceSubscriptions[i].Reset();
        FreeSpot(spot);
    }
    // Listeners run before the saved count drops, so GetSavedCount still includes this piece for
    // them.
    onPickCurrency.Invoke();
    SaveCount(GetSavedCount() - 1);
}
