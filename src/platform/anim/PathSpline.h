// PathSpline: an authored path through points (local to its object, joined by straight segments),
// looked up by the distance travelled along it. A closed path runs back from its last point to its
// first; lookups wrap around at the end either way, so a follower loops forever.
//
//   {"type": "PathSpline", "m_Points": [[0, 0, 0], [4, 0, 0], [4, 0, 4]], "m_Closed": true}
#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace Engine
{

class PathSpline : public Component
{
public:
    std::vector<glm::vec3> m_Points; // authored, local
    bool m_Closed = true;

    // World length of the path.
    float GetLength() const;
    // The world point at _Distance from the first point (wrapped into the path's length).
    glm::vec3 GetPointAtDistance(float _Distance) const;
    // The unit direction of travel there (the object's forward on a path without length).
    glm::vec3 GetDirectionAtDistance(float _Distance) const;

    void Reflect(Reflector& _R) override;
    std::string Validate() const override;

private:
    struct Spot
    {
        glm::vec3 m_From;
        glm::vec3 m_To;
        float m_Along; // distance from m_From
    };
    // The segment _Distance falls on; false on a path without length.
    bool Locate(float _Distance, Spot& _Spot) const;
    std::vector<glm::vec3> WorldPoints() const;
};

} // namespace Engine
