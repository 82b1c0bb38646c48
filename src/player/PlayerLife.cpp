// The astronaut's life: breathing while its bubble touches the oxygen area, drowning outside it,
// taking damage, and the life bar that shows it.
#include "player/Player.h"

#include "combat/LifeBar.h"
#include "oxygen/CircleManager.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

void Player::Breathe()
{
    const CircleManager* circles = m_CircleManager.Get();
    ChangeBubbleState(circles && circles->IsPositionInside(GetGameObject()->GetPosition(), m_BubbleRadius),
                      false);
    if (m_IsOnBonusSpot)
        return;
    const float fill = m_LifeBase > 0.f ? Clamp01(m_Life / m_LifeBase) : 0.f;
    float life = m_Life;
    if (m_IsInBubble)
        life += m_RegenLifeSpeed * Time::Delta();
    else if (m_IsBlocked)
    {
        if (m_Life <= 0.f)
            ChangeState(State::DIE);
        return;
    }
    else
        life -= m_DecreaseLifeSpeed * Time::Delta();
    m_Life = std::clamp(life, -1.f, m_LifeBase);
    SetLifeBarFill(fill);
    m_BubbleRadius = glm::mix(m_BubbleRadiusRange.y, m_BubbleRadiusRange.x, 1.f - fill);
    if (m_Life <= 0.f)
        ChangeState(State::DIE);
}

void Player::ChangeBubbleState(bool _IsInBubble, bool _Init)
{
    if (_IsInBubble == m_IsInBubble && !_Init)
        return;
    m_IsInBubble = _IsInBubble;
    SetLifeBarVisible(!m_IsOnBonusSpot);
}

void Player::TakeDamage(IAttack*, float _Damage)
{
    // A dead astronaut is not killed again (that would restart its respawn and empty its stack twice).
    if (m_IsBlocked || IsDead() || !std::isfinite(_Damage))
        return;
    if (!m_IsGoldenSuit)
        m_Life -= _Damage;
    PlayLightHaptic();
    if (m_Life <= 0.f)
        ChangeState(State::DIE);
    SetLifeBarFill(m_LifeBase > 0.f ? Clamp01(m_Life / m_LifeBase) : 0.f);
}
