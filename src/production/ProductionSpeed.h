// ProductionSpeed: the factor every machine multiplies its production times by — 1, or the timed
// production bonus's factor while that runs. The bonus layer sets it; machines read it when a period
// or a conversion wait starts and listen to onFactorChanged. Without one in the scene the factor is 1.
#pragma once

#include "frame/SingletonMB.h"
#include "platform/core/Event.h"

class ProductionSpeed : public SingletonMB<ProductionSpeed>
{
public:
    Engine::Event<float> onFactorChanged;

    float GetFactor() const { return m_Factor; }
    // Raises onFactorChanged when the factor changes.
    void SetFactor(float _Factor);

    // The scene's factor, 1 when the scene has no ProductionSpeed.
    static float CurrentFactor();

private:
    float m_Factor = 1.f;
};
