/*
 * Builds a planet's label text and tilts the label according to where the main camera is. Awake
 * looks the camera up once, so it must exist by then for the label to turn. SetName keeps the
 * joined string in m_Name, which lets WriteState report it without asking the text widget.
 */
#include "meta/MetaPlanetInfos.h"

#include "camera/MainCamera.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/Text.h"

#include <nlohmann/json.hpp>

using namespace Engine;

REGISTER_COMPONENT(MetaPlanetInfos);

void MetaPlanetInfos::Reflect(Reflector& _R)
{
    _R.Field("m_PlanetNameText", m_PlanetNameText);
}

std::string MetaPlanetInfos::Validate() const
{
    return m_PlanetNameText ? std::string() : "m_PlanetNameText: the label's text";
}

void MetaPlanetInfos::Awake()
{
    if (MainCamera* camera = MainCamera::Instance())
        m_TargetTr = camera->GetGameObject();
}

void MetaPlanetInfos::WriteState(nlohmann::json& _Entry) const
{
    _Entry["text"] = m_Name;
}

void MetaPlanetInfos::SetName(int _Index, const std::string& _Text)
{
    m_Name = std::to_string(_Index);
    m_Name.append(".").append(_Text);
    if (UI::Text* text = m_PlanetNameText.Get())
        text->SetText(m_Name);
}

// Runs after the camera placed itself this frame.
void MetaPlanetInfos::LateUpdate()
{
    const GameObject* target = m_TargetTr.Get();
    if (!target)
        return;
    GameObject* self = GetGameObject();
    const glm::vec3 toCamera = target->GetPosition() - self->GetPosition();
    // A label exactly at the camera has no direction to normalize.
    if (glm::length(toCamera) <= 0.f)
        return;
    // Crossing with the negative x axis gives (0, -z, y) of the camera direction: always square to
    // the x axis and to the line of sight. A camera straight above, (0, 1, 0), gives forward (0,
    // 0, 1).
    const glm::vec3 forward = glm::cross(glm::normalize(toCamera), glm::vec3(-1.f, 0.f, 0.f));
    // The product is zero when the camera lies exactly along the x axis; the label then keeps its
    // rotation.
    if (glm::length(forward) > 0.f)
        self->SetRotation(LookRotation(glm::normalize(forward)));
}
