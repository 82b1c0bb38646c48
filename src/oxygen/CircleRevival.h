// CircleRevival: the circle registry's revival driver. It keeps the objects oxygen circles revive;
// when the circles change it revives those an active, non-passive circle now covers, and the
// astronaut's own bubble revives the temporary-revivable ones only while it covers them.
#pragma once

#include "oxygen/ICircleRevivable.h"
#include "platform/core/Ref.h"

#include <span>
#include <vector>

class Circle;

class CircleRevival
{
public:
    void Register(ICircleRevivable* _Revivable);
    // The first frame: every object gets its verdict, revived when a restored non-passive circle
    // (active or not) covers it.
    void Init(std::span<const Engine::Ref<Circle>> _Circles);
    // Revives, animated, what an active non-passive circle now covers.
    void Refresh(std::span<const Engine::Ref<Circle>> _Circles);
    void RefreshTemporary(const Circle* _PlayerCircle);

private:
    std::vector<Engine::Ref<ICircleRevivable>> m_Revivables;
};
