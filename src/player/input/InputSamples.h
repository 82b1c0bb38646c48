// Sample receivers of the input framework, for demo scenes: a swipe that slides its object along x,
// a tap that moves its object to the tapped point, and a marker pair that mirrors the joystick on
// the ground (the joystick's screen y becomes the world z).
#pragma once

#include "platform/core/Component.h"
#include "player/input/SwipeController.h"
#include "player/input/TapController.h"

namespace CustomPackages
{

class VisualJoystick;

class Player_Swipe : public Engine::Component, public ISwipeController
{
public:
    void Awake() override;
    void OnStartMove(float) override {}
    void OnMove(float _Offset) override;
    void OnEndMove(float) override {}

private:
    glm::vec3 m_PosBuffer{0.f};
};

class Player_Tap : public Engine::Component, public ITapController
{
public:
    void OnTap(const glm::vec3& _Pos) override;
};

class Demo_Player_VisualJoystick : public Engine::Component
{
public:
    // Authored.
    Engine::Ref<VisualJoystick> m_Joystick;
    Engine::Ref<Engine::GameObject> m_PositionTr;
    Engine::Ref<Engine::GameObject> m_DirectionTr;
    float m_Amplitude = 1.f;

    void Reflect(Engine::Reflector& _R) override;
    void Update() override;
};

} // namespace CustomPackages
