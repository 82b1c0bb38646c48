// CurrencyZone_Pickable: a zone where a machine or a worker house puts what it made; each piece can
// be picked up by touch once it has landed in its slot, and every pickup raises onPickCurrency.
//
//   {"type": "CurrencyZone_Pickable", "m_SpotTrs": ["Slots/0"], "m_SaveKey": "HouseOutput",
//    "m_CurrencyType": "Currencies/Wood"}
#pragma once

#include "economy/CurrencyZone.h"
#include "platform/core/Event.h"

#include <vector>

class CurrencyZone_Pickable : public CurrencyZone
{
public:
    Engine::Event<> onPickCurrency;

    const char* GetStateKind() const override { return "CurrencyZone_Pickable"; }

protected:
    void OnCurrencyPlaced(Currency* _Piece) override;

private:
    void OnPicked(Currency* _Piece);

    // By slot: the landed piece's pickup, until it is picked.
    std::vector<Engine::Subscription> m_PieceSubscriptions;
};
