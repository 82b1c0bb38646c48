// InputController: base of the controllers that listen to the InputManager's touches and hand the
// pointer, converted into a chosen space, to a receiver component on the same object (see
// SwipeController, PositionController, TapController). The three touch operations do nothing here.
//
//   SCREEN          pixels, from the bottom-left corner
//   SCREEN_PERCENT  fractions of the screen (each controller says which)
//   WORLD           the world point under the pointer at this object's depth from the main camera
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>

namespace Engine
{
class Camera;
}

namespace CustomPackages
{

class InputManager;

enum class PositionType
{
    SCREEN = 0,
    SCREEN_PERCENT = 1,
    WORLD = 2
};
const char* ToString(PositionType _Type);

class InputController : public Engine::Component
{
public:
    // Authored.
    PositionType m_PositionType = PositionType::SCREEN;

    // The distance from the camera to this object along the camera's forward axis.
    float GetDepth() const;

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;
    void OnDestroy() override;

    virtual void OnTouchDown() {}
    virtual void OnTouch() {}
    virtual void OnTouchUp() {}

protected:
    InputController() = default;

    // The pointer in screen pixels, as the input manager has it.
    glm::vec2 GetPointer() const;
    // The world point of a screen point at this object's depth.
    glm::vec3 ScreenToWorld(glm::vec2 _Screen) const;
    glm::vec2 GetScreenSize() const;
    float GetAspect() const;

    // The main camera, fetched again while absent (it may wake after this controller).
    Engine::Camera* GetCamera() const;

    Engine::Ref<InputManager> m_InputManager;
    mutable Engine::Ref<Engine::Camera> m_Camera;
    mutable Engine::Ref<Engine::GameObject> m_CameraTr;

private:
    Engine::Subscriptions m_Subscriptions;
};

} // namespace CustomPackages
