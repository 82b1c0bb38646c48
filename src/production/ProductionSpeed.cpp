/*
 * Stores the shared factor before raising its event, so a listener that reads it back already gets
 * the new value.
 */
#include "production/ProductionSpeed.h"

#include "platform/content/Registry.h"

REGISTER_COMPONENT(ProductionSpeed);

void ProductionSpeed::SetFactor(float _Factor)
{
    if (_Factor == m_Factor)
        return;
    m_Factor = _Factor;
    onFactorChanged.Invoke(_Factor);
}

float ProductionSpeed::CurrentFactor()
{
    const ProductionSpeed* speed = Instance();
    return speed ? speed->GetFactor() : 1.f;
}
