/*
 * Keeps a table of bubbles (position, radius, optional dome) and sends it to the ground's
 * materials after each change. Once per frame LateUpdate gives every new non-passive circle a
 * bubble, then copies the circles' radii and positions into the table. Circle and bubble are tied
 * by index alone: entry i of m_Followed drives bubble i, so followed circles must take the first
 * indices, with no other registration before or between them. Slots are not given back; a circle
 * that disappears leaves its bubble at radius 0.
 */
#include "revival/Ground.h"

#include "oxygen/Circle.h"
#include "oxygen/CircleManager.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/render/scene/MeshRenderer.h"
#include "revival/Bubble.h"

#include <algorithm>
#include <utility>

using namespace Engine;

REGISTER_COMPONENT(Ground);

void Ground::Reflect(Reflector& _R)
{
    _R.Field("m_Renderers", m_Renderers);
    _R.Field("m_BubblePrefab", m_BubblePrefab);
}

int Ground::RegisterBubble(const glm::vec3& _Position, float _Radius)
{
    if (m_BubbleCount == c_MaxBubbleCount)
    {
        // std::exchange returns the old flag while setting it, so the warning appears once even
        // though FollowCircles tries again each frame.
        if (!std::exchange(m_WarnedFull, true))
            Log::Warning(GetGameObject()->GetPath() + ": Ground: more than " +
                         std::to_string(c_MaxBubbleCount) +
                         " bubbles; the ground stays dead under the others");
        return -1;
    }
    Bubble* bubble = nullptr;
    if (m_BubblePrefab)
        if (GameObject* go =
                Instantiate(m_BubblePrefab, _Position, glm::quat(1.f, 0.f, 0.f, 0.f), GetGameObject()))
        {
            go->SetLocalScale(glm::vec3(_Radius));
            if ((bubble = go->GetComponent<Bubble>()))
                bubble->SetRadius(_Radius);
        }
    const int index = m_BubbleCount++;
    m_BubblePos[size_t(index)] = glm::vec4(_Position, 0.f);
    m_BubbleRad[size_t(index)] = _Radius;
    // Added even when null, so that m_Bubbles keeps the same indices as the two arrays.
    m_Bubbles.emplace_back(bubble);
    Upload();
    return index;
}

void Ground::SetBubbleRadius(int _Index, float _Radius)
{
    if (_Index < 0 || _Index >= m_BubbleCount)
        return;
    m_BubbleRad[size_t(_Index)] = _Radius;
    if (Bubble* bubble = m_Bubbles[size_t(_Index)].Get())
    {
        bubble->GetGameObject()->SetLocalScale(glm::vec3(_Radius));
        bubble->SetRadius(_Radius);
    }
    Upload();
}

void Ground::SetBubblePosition(int _Index, const glm::vec3& _Position)
{
    if (_Index < 0 || _Index >= m_BubbleCount)
        return;
    m_BubblePos[size_t(_Index)] = glm::vec4(_Position, 0.f);
    if (Bubble* bubble = m_Bubbles[size_t(_Index)].Get())
        bubble->GetGameObject()->SetPosition(_Position);
    Upload();
}

void Ground::Upload()
{
    for (const Ref<MeshRenderer>& renderer : m_Renderers)
        if (MeshRenderer* r = renderer.Get())
            for (Material* m : r->GetMaterials())
            {
                m->SetInt("_BubbleCount", m_BubbleCount);
                m->SetVectorArray("_BubblePos", m_BubblePos);
                m->SetFloatArray("_BubbleRad", m_BubbleRad);
            }
}

void Ground::LateUpdate()
{
    FollowCircles();
}

void Ground::FollowCircles()
{
    const CircleManager* circles = CircleManager::Instance();
    if (!circles)
        return;
    for (const Ref<Circle>& ref : circles->GetCircles())
    {
        const Circle* circle = ref.Get();
        // Passive circles are tested anew each frame rather than remembered, so one that stops
        // being passive is still picked up.
        if (!circle || circle->IsPassive() ||
            std::find(m_Followed.begin(), m_Followed.end(), ref) != m_Followed.end())
            continue;
        // On a full table the circle stays out of m_Followed, which therefore never outgrows the
        // arrays it indexes.
        if (RegisterBubble(circle->GetGameObject()->GetPosition(), circle->GetRadius()) < 0)
            break;
        m_Followed.push_back(ref);
    }
    for (size_t i = 0; i < m_Followed.size(); ++i)
    {
        const Circle* circle = m_Followed[i].Get();
        const float radius = circle ? circle->GetRadius() : 0.f; // a circle gone leaves dead ground
        // An exact comparison is enough, since the table holds the value copied last time; a
        // resting circle costs no upload.
        if (radius != m_BubbleRad[i])
            SetBubbleRadius(int(i), radius);
        if (circle && glm::vec3(m_BubblePos[i]) != circle->GetGameObject()->GetPosition())
            SetBubblePosition(int(i), circle->GetGameObject()->GetPosition());
    }
}
