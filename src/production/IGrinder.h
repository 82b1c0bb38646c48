// IGrinder: what grinds resource nodes — the astronaut, a worker. The tool in its hand drives it.
#pragma once

#include <string>

class IGrinder
{
public:
    virtual ~IGrinder() = default;

    // Lands one hit on whatever it grinds.
    virtual void GrindHit() = 0;
    // Shows an animation state at a normalised time in [0, 1).
    virtual void PlayAnimState(const std::string& _StateName, float _Percent) = 0;
};
