// LifeBar: the bar above a fight participant that shows how much life is left.
#pragma once

#include "platform/core/Component.h"

class LifeBar : public Engine::Component
{
public:
    void SetVisible(bool _IsVisible) { m_IsVisible = _IsVisible; }
    // The fill, clamped to [0, 1].
    void SetFillAmount(float _FillAmount);

    bool IsVisible() const { return m_IsVisible; }
    float GetFillAmount() const { return m_FillAmount; }

private:
    bool m_IsVisible = true;
    float m_FillAmount = 1.f;
};
