/*
 * Writes the dome's two shader values into the renderer's first material on each update, so a
 * radius given to SetRadius shows at the next one.
 */
#include "revival/Bubble.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Time.h"
#include "platform/render/scene/MeshRenderer.h"

#include <cmath>

using namespace Engine;

REGISTER_COMPONENT(Bubble);

void Bubble::Reflect(Reflector& _R)
{
    _R.Field("m_HoleRenderer", m_HoleRenderer);
    _R.Field("m_YRange", m_YRange);
    _R.Field("m_YSpeed", m_YSpeed);
    _R.Field("m_Radius", m_Radius);
}

std::string Bubble::Validate() const
{
    if (!m_HoleRenderer)
        return "m_HoleRenderer: a bubble needs the renderer of its dome";
    return {};
}

void Bubble::Update()
{
    MeshRenderer* renderer = m_HoleRenderer.Get();
    Material* material = renderer ? renderer->GetMaterial(0) : nullptr;
    if (!material)
        return;
    // Maps the sine from [-1, 1] to [0, 1]. With a range of 0.05 to 0.2, a sine of 0 gives 0.5 and
    // a threshold of 0.125.
    const float swing = (std::sin(float(Time::Now()) * m_YSpeed) + 1.f) * 0.5f;
    material->SetFloat("_YThreshold", m_YRange.x + (m_YRange.y - m_YRange.x) * swing);
    material->SetFloat("_Radius", m_Radius);
}
