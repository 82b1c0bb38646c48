// What the carried stack reports to and reads from, above the player: the in-game HUD
// (ProgressionView), the desk's shop (DeskView) and the level (Level) implement these. The stack
// finds them in the scene and never includes them.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

class CurrencyData;

// The HUD's money line, currency lines (keyed by the currency asset's name) and bag counter.
class IStackHud
{
public:
    virtual ~IStackHud() = default;
    virtual void RegisterMoney(const CurrencyData* _CurrencyData) = 0;
    virtual void SetMoney(int _Value) = 0;
    virtual void RegisterCurrency(const CurrencyData* _CurrencyData) = 0;
    virtual void SetCurrency(const std::string& _Name, int _Value) = 0;
    virtual void SetBagCounter(int _Count, int _Capacity, bool _IsInfinite) = 0;
    virtual void PlayBagFullAlert() = 0;
};

// The desk's shop: one line per sellable currency.
class IStackShop
{
public:
    virtual ~IStackShop() = default;
    virtual void RegisterShopLine(const CurrencyData* _CurrencyData, int _Amount) = 0;
    virtual void RefreshShopLine(const CurrencyData* _CurrencyData, bool _Enabled, int _Amount) = 0;
};

// The level's currencies, carried after the money in this order.
class ILevelCurrencies
{
public:
    virtual ~ILevelCurrencies() = default;
    virtual const std::vector<const CurrencyData*>& GetLevelCurrencies() const = 0;
};
