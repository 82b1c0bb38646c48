// CurrencyPack: an authored amount of one currency, given as a whole (an enemy's reward, a pack
// bought with a rewarded video).
//
//   {"m_Data": "Currencies/Money", "m_Amount": 15}
#pragma once

#include <cstdint>

namespace Engine
{
class Reflector;
}
class CurrencyData;

struct CurrencyPack
{
    const CurrencyData* m_Data = nullptr;
    int32_t m_Amount = 0;

    void Reflect(Engine::Reflector& _R);
};
