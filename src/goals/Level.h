// Level: the root of a planet's world; runs its goal steps and counts its workers.
#pragma once

#include "frame/SingletonMB.h"

class Level : public SingletonMB<Level>
{
public:
    // Authored.
    Engine::Ref<Engine::GameObject> m_SpaceShip;

    Engine::Ref<Engine::GameObject> GetSpaceShip() const { return m_SpaceShip; }
    // Stranded workers of this level.
    int GetWorkerCount() const { return m_WorkerCount; }

    void Reflect(Engine::Reflector& _R) override;

private:
    int m_WorkerCount = 0;
};
