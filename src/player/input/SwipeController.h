// SwipeController: horizontal swipes. It hands its receiver (an ISwipeController on the same object)
// the pointer's x on touch-down, the change of x since the last frame times m_Sensitivity while the
// touch moves, and the x on touch-up. SCREEN gives pixels, SCREEN_PERCENT fractions of the screen's
// width, WORLD the world x under the pointer's column at the bottom of the screen, at this object's
// depth.
#pragma once

#include "player/input/InputController.h"

namespace CustomPackages
{

class ISwipeController
{
public:
    virtual ~ISwipeController() = default;
    virtual void OnStartMove(float _Pos) = 0;
    virtual void OnMove(float _Offset) = 0;
    virtual void OnEndMove(float _Pos) = 0;
};

class SwipeController : public InputController
{
public:
    // Authored.
    float m_Sensitivity = 1.f;

    // The pointer converted by m_PositionType.
    float GetPosition();

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;
    void OnTouchDown() override;
    void OnTouch() override;
    void OnTouchUp() override;

private:
    Engine::Ref<ISwipeController> m_SwipeController;
    float m_LastPos = 0.f;
    float m_Pos = 0.f;
    glm::vec3 m_PosBuffer{0.f};
};

} // namespace CustomPackages
