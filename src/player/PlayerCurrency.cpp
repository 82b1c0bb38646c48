// What the astronaut carries, forwarded to its PlayerStack.
#include "player/Player.h"

#include "player/PlayerLinks.h"
#include "player/PlayerStack.h"

using namespace Engine;

// Without a stack the answer is false even for an amount of 0, while a stack answers true for 0 of
// a currency it does not carry, since it counts that as 0.
bool Player::HasCurrency(const CurrencyData* _CurrencyData, int _Amount) const
{
    return m_Stack && m_Stack->HasCurrency(_CurrencyData, _Amount);
}

int Player::GetCurrencyCount(const CurrencyData* _CurrencyData) const
{
    return m_Stack ? m_Stack->GetCurrencyCount(_CurrencyData) : 0;
}

void Player::ClearCurrency(const CurrencyData* _CurrencyData)
{
    if (PlayerStack* stack = m_Stack.Get())
        stack->ClearCurrency(_CurrencyData);
}

void Player::SpendCurrency(const CurrencyData* _CurrencyData, int _Amount)
{
    if (PlayerStack* stack = m_Stack.Get())
        stack->SpendCurrency(_CurrencyData, _Amount);
}

void Player::CollectCurrency(Currency* _Currency, bool _Immediate)
{
    if (PlayerStack* stack = m_Stack.Get())
        stack->CollectCurrency(_Currency, _Immediate);
}

void Player::GiveCurrencyCheat()
{
    if (PlayerStack* stack = m_Stack.Get())
        stack->GiveCurrencyCheat();
}

void Player::GiveCurrency(const CurrencyData* _CurrencyData, int _Amount, bool _WithAnimation, bool _WorldPos,
                          glm::vec3 _FromPos)
{
    // The view credits the stack as the flight lands, so this path returns without touching the
    // stack; crediting here as well would count the amount twice. If no view is in the scene, the
    // animated case falls through to the direct credit below.
    if (_WithAnimation)
        if (ICurrencyFeedback* view = FindObjectOfType<ICurrencyFeedback>())
        {
            view->PlayCurrencyBonus(_CurrencyData, _Amount, _WorldPos, _FromPos);
            return;
        }
    if (PlayerStack* stack = m_Stack.Get())
        stack->GiveCurrency(_CurrencyData, _Amount);
}

bool Player::IsMaxCapacity() const
{
    return m_Stack && m_Stack->IsMaxCapacity();
}

float Player::GetBagPercent() const
{
    // A missing stack reads as an empty bag, unlike a stack without capacity, which reads as full.
    return m_Stack ? m_Stack->GetBagPercent() : 0.f;
}
