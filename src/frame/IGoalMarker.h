// IGoalMarker: something a goal step points at — where it is, and whether its goal is met.
#pragma once

#include <glm/glm.hpp>

class IGoalMarker
{
public:
    virtual ~IGoalMarker() = default;
    virtual glm::vec3 GetGoalPosition() const = 0;
    virtual bool IsGoalValidated() const = 0;
};
