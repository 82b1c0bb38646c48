// What the pieces and spawn spots ask of the systems built above the economy. The oxygen circle
// registry (CircleManager) and the fog-clear zone (FogClearZone) implement these; the economy finds
// them in the scene and never includes them. The analytics tracker's IProgressionTracker comes with
// this header from services/TrackerLinks.h.
#pragma once

#include "services/TrackerLinks.h"

#include <glm/glm.hpp>

#include <string>

// The oxygen area: a spot inside it makes no pieces.
class IOxygenArea
{
public:
    virtual ~IOxygenArea() = default;
    // True when the horizontal distance to some oxygen circle's centre is within its radius + _Range.
    virtual bool IsPositionInside(const glm::vec3& _Position, float _Range) const = 0;
};

// A disc that clears the fog around a point while it exists.
class IFogClearZone
{
public:
    virtual ~IFogClearZone() = default;
    virtual void Init(const glm::vec3& _Center, float _Radius, float _Thickness) = 0;
};
