/*
 * Connects a controller to the touch events and gives derived controllers the conversions they
 * need. Awake subscribes to the input manager and forwards its three events to the virtual touch
 * methods. The camera is looked up on demand and cached, and depth, world points and aspect all go
 * through that lookup, each with a fallback when there is no camera.
 */
#include "player/input/InputController.h"

#include "platform/content/Reflect.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/scene/Camera.h"
#include "player/input/InputManager.h"

using namespace Engine;

namespace CustomPackages
{

const char* ToString(PositionType _Type)
{
    switch (_Type)
    {
    case PositionType::SCREEN:
        return "SCREEN";
    case PositionType::SCREEN_PERCENT:
        return "SCREEN_PERCENT";
    case PositionType::WORLD:
        return "WORLD";
    }
    return "?";
}

void InputController::Reflect(Reflector& _R)
{
    _R.Field("m_PositionType", m_PositionType);
}

void InputController::Awake()
{
    m_InputManager = InputManager::Instance();
    GetCamera();
    InputManager* input = m_InputManager.Get();
    if (!input)
    {
        Log::Warning("[InputController] " + GetGameObject()->GetPath() + ": no InputManager in the scene");
        return;
    }
    m_Subscriptions += input->OnTouchDown.Subscribe([this] { OnTouchDown(); });
    m_Subscriptions += input->OnTouch.Subscribe([this] { OnTouch(); });
    m_Subscriptions += input->OnTouchUp.Subscribe([this] { OnTouchUp(); });
}

void InputController::OnDestroy()
{
    // The subscribed lambdas capture this, so they must not outlive the controller.
    m_Subscriptions.Clear();
}

Camera* InputController::GetCamera() const
{
    if (!m_Camera)
    {
        m_Camera = Camera::GetMain();
        m_CameraTr = m_Camera ? m_Camera->GetGameObject() : nullptr;
    }
    return m_Camera.Get();
}

float InputController::GetDepth() const
{
    if (!GetCamera())
        return 0.f;
    const GameObject* camera = m_CameraTr.Get();
    // Projecting on the forward axis ignores sideways offset: an object 10 ahead and 5 to the side
    // has depth 10, not 11.2.
    return glm::dot(GetGameObject()->GetPosition() - camera->GetPosition(), camera->Forward());
}

glm::vec2 InputController::GetPointer() const
{
    InputManager* input = m_InputManager.Get();
    return input ? glm::vec2(input->GetTouchPosition()) : Input::GetPointerPosition();
}

glm::vec3 InputController::ScreenToWorld(glm::vec2 _Screen) const
{
    const Camera* camera = GetCamera();
    // Without a camera the pixel coordinates are returned unconverted, with z 0.
    return camera ? camera->ScreenToWorldPoint(glm::vec3(_Screen, GetDepth())) : glm::vec3(_Screen, 0.f);
}

glm::vec2 InputController::GetScreenSize() const
{
    // At least one pixel per axis, so callers can divide by the size.
    return glm::max(Input::GetScreenSize(), glm::vec2(1.f));
}

float InputController::GetAspect() const
{
    if (const Camera* camera = GetCamera())
        return camera->GetView().GetAspect();
    const glm::vec2 screen = GetScreenSize();
    return screen.x / screen.y;
}

} // namespace CustomPackages
