// Revivable_FollowPath: once revived, its model travels along an authored looping path forever, a
// little above it, looking where it goes (a rover on its track, a bird on its round).
#pragma once

#include "revival/Revivable.h"

namespace Engine
{
class PathSpline;
}

class Revivable_FollowPath : public Revivable
{
public:
    // Authored.
    Engine::Ref<Engine::PathSpline> m_Path;
    float m_Speed = 1.f;  // units per second
    float m_Height = 0.f; // above the path
    Engine::Ref<Engine::GameObject> m_ModelTr;

    void Revive(bool _Immediate) override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;

private:
    Engine::Sequence Follow();
};
