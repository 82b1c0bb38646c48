// RVBonus: a bonus offer lying in the world; the astronaut standing on it may watch a video for it.
#pragma once

#include "platform/core/Component.h"

class RVBonus : public Engine::Component
{
public:
    // The astronaut stepped onto the offer, or off it.
    virtual void OnEnter() { m_IsEntered = true; }
    virtual void OnExit() { m_IsEntered = false; }
    bool IsEntered() const { return m_IsEntered; }

private:
    bool m_IsEntered = false;
};
