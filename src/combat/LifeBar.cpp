#include "combat/LifeBar.h"

#include "platform/content/Registry.h"
#include "platform/core/Math.h"

#include <cmath>

REGISTER_COMPONENT(LifeBar);

void LifeBar::SetFillAmount(float _FillAmount)
{
    if (std::isfinite(_FillAmount))
        m_FillAmount = Engine::Clamp01(_FillAmount);
}
