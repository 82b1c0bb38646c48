// INeedCurrency: a target the carried stack pays into — a need zone (the universal price tag) or a
// droppable currency zone. The payer sizes its instalments from GetCurrencyAmount and asks
// CanGiveCurrency before every piece.
#pragma once

#include <cstdint>

class Currency;
class CurrencyData;

class INeedCurrency
{
public:
    virtual ~INeedCurrency() = default;

    // The target accepts payment now (of anything).
    virtual bool CanGiveCurrency() const = 0;
    // The target accepts more of this currency now.
    virtual bool CanGiveCurrency(const CurrencyData* _Currency) const = 0;
    // The target accepts this amount of this currency now.
    virtual bool CanGiveCurrency(const CurrencyData* _Currency, int32_t _Amount) const = 0;
    // For a need, the amount still missing; for a droppable zone, the pieces resting in it.
    virtual int32_t GetCurrencyAmount(const CurrencyData* _Currency) const = 0;
    // Hands over one passive piece worth _Amount units of its currency; the target owns it from now on.
    virtual void GiveCurrency(Currency* _Piece, int32_t _Amount) = 0;
};
