// What the bonuses ask of the systems built above them: the astronaut (Player) grinds and carries,
// the in-game HUD (ProgressionView) shows a line per running timed bonus, and the currency-pack popup
// (CurrencyPackPopup) opens from a floating pack. The bonuses find them in the scene and never include
// them; without one, that part is skipped.
#pragma once

#include "platform/core/Event.h"

class CurrencyData;
class IGrindable;
class RVBonusData;

class IBonusPlayer
{
public:
    virtual ~IBonusPlayer() = default;
    // Raised for each node whose grind hit yielded currency.
    virtual Engine::Event<IGrindable*>& GetGrindEvent() = 0;
    // Carried pieces over the bag capacity, 0..1.
    virtual float GetBagPercent() const = 0;
};

class IBonusHud
{
public:
    virtual ~IBonusHud() = default;
    virtual void RegisterBonus(const RVBonusData* _BonusData) = 0;
    // _Percent of the bonus's time left, 0..1.
    virtual void SetBonusFill(const RVBonusData* _BonusData, float _Percent) = 0;
    virtual void UnregisterBonus(const RVBonusData* _BonusData) = 0;
};

// The level registers what the popup gives (half of each sellable need of the spaceship).
class ICurrencyPackPopup
{
public:
    virtual ~ICurrencyPackPopup() = default;
    virtual void RegisterResource(const CurrencyData* _CurrencyData, int _Amount) = 0;
    virtual void Clear() = 0;
    virtual bool HasPacks() const = 0;
    virtual void ShowPopup() = 0;
};
