/*
 * Turns a travelled distance into a world position or direction on a chain of straight segments.
 * Both lookups go through Locate, which wraps the distance and walks the points from WorldPoints.
 * Those are transformed afresh on each call, so the path follows its object, at a cost that grows
 * with the point count.
 */
#include "platform/anim/PathSpline.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

REGISTER_COMPONENT(PathSpline);

void PathSpline::Reflect(Reflector& _R)
{
    _R.Field("m_Points", m_Points);
    _R.Field("m_Closed", m_Closed);
}

std::string PathSpline::Validate() const
{
    if (m_Points.size() < 2)
        return "m_Points: a path needs at least two points";
    for (const glm::vec3& point : m_Points)
        if (!IsFinite(point))
            return "m_Points: every point must be a finite position";
    return {};
}

std::vector<glm::vec3> PathSpline::WorldPoints() const
{
    std::vector<glm::vec3> points;
    for (const glm::vec3& point : m_Points)
        points.push_back(GetGameObject()->TransformPoint(point));
    // Repeating the first point makes the closing stretch an ordinary segment.
    if (m_Closed && points.size() > 1)
        points.push_back(points.front());
    return points;
}

float PathSpline::GetLength() const
{
    const std::vector<glm::vec3> points = WorldPoints();
    float length = 0.f;
    for (size_t i = 1; i < points.size(); ++i)
        length += glm::distance(points[i - 1], points[i]);
    return length;
}

bool PathSpline::Locate(float _Distance, Spot& _Spot) const
{
    const float length = GetLength();
    // Written as a negation so a NaN length fails too.
    if (!(length > 0.f) || !std::isfinite(_Distance))
        return false;
    // fmod keeps the sign: with length 12, -2 is lifted to 10, and 26 gives 2.
    float along = std::fmod(_Distance, length);
    if (along < 0.f)
        along += length;
    const std::vector<glm::vec3> points = WorldPoints();
    for (size_t i = 1; i < points.size(); ++i)
    {
        const float segment = glm::distance(points[i - 1], points[i]);
        // Coincident points would make the callers normalise a zero vector.
        if (segment <= 0.f)
            continue;
        // Stored before the test, so running out of segments still leaves the last non-empty one,
        // clamped to its end.
        _Spot = {points[i - 1], points[i], std::min(along, segment)};
        if (along <= segment)
            return true;
        along -= segment;
    }
    return true; // rounding left a sliver past the last segment: its end
}

glm::vec3 PathSpline::GetPointAtDistance(float _Distance) const
{
    Spot spot;
    if (!Locate(_Distance, spot))
        return m_Points.empty() ? GetGameObject()->GetPosition()
                                : GetGameObject()->TransformPoint(m_Points[0]);
    return spot.m_From + glm::normalize(spot.m_To - spot.m_From) * spot.m_Along;
}

glm::vec3 PathSpline::GetDirectionAtDistance(float _Distance) const
{
    Spot spot;
    if (!Locate(_Distance, spot))
        return GetGameObject()->Forward();
    return glm::normalize(spot.m_To - spot.m_From);
}

} // namespace Engine
