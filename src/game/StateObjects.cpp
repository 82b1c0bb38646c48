// The state dump's "objects": every world object with game state (IStateObject), with where it
// stands in the world and on the screen, so a program playing the game can find and judge it.
#include "frame/IStateObject.h"
#include "platform/app/StateDump.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/scene/Camera.h"

using namespace Engine;

namespace
{
// Screen fractions from the top left, null when behind the camera.
nlohmann::json ScreenPosition(const Camera* _Camera, const glm::vec3& _World)
{
    if (!_Camera)
        return nullptr;
    const CameraView view = _Camera->GetView();
    const glm::vec3 viewport = view.WorldToViewportPoint(_World);
    if (!(viewport.z > 0.f))
        return nullptr;
    return {viewport.x, 1.f - viewport.y};
}
} // namespace

REGISTER_STATE_SECTION(objects,
                       [](nlohmann::json& _Dump)
                       {
                           nlohmann::json objects = nlohmann::json::array();
                           if (Scene::HasCurrent())
                           {
                               const Camera* camera = Camera::GetMain();
                               for (IStateObject* object : Scene::Current().FindObjectsOfType<IStateObject>())
                               {
                                   const auto* component = dynamic_cast<const Component*>(object);
                                   const GameObject* go = component ? component->GetGameObject() : nullptr;
                                   if (!go || !object->IsListedInState())
                                       continue;
                                   const glm::vec3 p = go->GetPosition();
                                   nlohmann::json entry = {{"name", go->GetName()},
                                                           {"kind", object->GetStateKind()},
                                                           {"position", {p.x, p.y, p.z}},
                                                           {"screen", ScreenPosition(camera, p)}};
                                   object->WriteState(entry);
                                   objects.push_back(std::move(entry));
                               }
                           }
                           _Dump["objects"] = objects;
                       });
