// Level: the root of a planet's world; runs its goal steps and counts its workers.
#pragma once

#include "frame/SingletonMB.h"

class Level : public SingletonMB<Level>
{
public:
    // Stranded workers of this level.
    int GetWorkerCount() const { return m_WorkerCount; }

private:
    int m_WorkerCount = 0;
};
