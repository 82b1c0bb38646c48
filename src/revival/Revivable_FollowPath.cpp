/*
 * Starts an endless coroutine at the final revival that moves a model along a path by distance, at
 * constant speed. The coroutine looks up path and model each frame and ends when either is gone.
 */
#include "revival/Revivable_FollowPath.h"

#include "platform/anim/PathSpline.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

REGISTER_COMPONENT(Revivable_FollowPath);

void Revivable_FollowPath::Reflect(Reflector& _R)
{
    Revivable::Reflect(_R);
    _R.Field("m_Path", m_Path);
    _R.Field("m_Speed", m_Speed);
    _R.Field("m_Height", m_Height);
    _R.Field("m_ModelTr", m_ModelTr);
}

std::string Revivable_FollowPath::Validate() const
{
    if (!m_Path)
        return "m_Path: the path the model follows";
    if (!m_ModelTr)
        return "m_ModelTr: the model that follows the path";
    if (!std::isfinite(m_Speed) || !std::isfinite(m_Height))
        return "m_Speed, m_Height: finite numbers";
    return {};
}

void Revivable_FollowPath::Revive(bool _Immediate)
{
    // Read before the base call sets the flag; otherwise Follow would not start. A repeated call
    // starts no second loop, which would fight over the same model.
    const bool wasRevived = m_IsRevived;
    Revivable::Revive(_Immediate);
    if (!wasRevived)
        StartSequence(Follow());
}

Sequence Revivable_FollowPath::Follow()
{
    float distance = 0.f;
    for (;;)
    {
        // At speed 2 and a 0.02 s frame this adds 0.04 units. On a path of length 10, 10.04 then
        // wraps to 0.04; the small minimum length below keeps fmod from dividing by zero and
        // giving NaN.
        distance += Time::Delta() * m_Speed;
        const PathSpline* path = m_Path.Get();
        GameObject* model = m_ModelTr.Get();
        if (!path || !model)
            co_return;
        // Kept within one lap so that a long run keeps its precision.
        distance = std::fmod(distance, std::max(path->GetLength(), 1e-3f));
        const glm::vec3 direction = path->GetDirectionAtDistance(distance);
        model->SetPositionAndRotation(path->GetPointAtDistance(distance) + glm::vec3(0.f, m_Height, 0.f),
                                      LookRotation(direction));
        co_await NextFrame();
    }
}
