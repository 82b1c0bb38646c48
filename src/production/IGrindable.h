// IGrindable: a resource node that a grinder (the astronaut, a worker) hits to take currency from.
#pragma once

#include <glm/glm.hpp>

class CurrencyData;

class IGrindable
{
public:
    virtual ~IGrindable() = default;

    // The currency the node gives (it selects the tool).
    virtual const CurrencyData* GetCurrencyData() const = 0;
    // Where the grinder faces.
    virtual glm::vec3 GetGrindPosition() const = 0;
    virtual bool CanBeGrinded() const = 0;
    // One counted hit; true when it completed a step.
    virtual bool GrindHit(const glm::vec3& _FromPosition, int _GrindCount) = 0;
    // A hit that only shows.
    virtual void GrindHitPassive(const glm::vec3& _FromPosition) = 0;
};
