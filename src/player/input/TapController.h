// TapController: taps. On touch-down it hands its receiver (an ITapController on the same object) the
// converted pointer: SCREEN pixels (z 0), SCREEN_PERCENT fractions of the screen's width and height,
// WORLD the world point under the pointer at this object's depth.
#pragma once

#include "player/input/InputController.h"

namespace CustomPackages
{

class ITapController
{
public:
    virtual ~ITapController() = default;
    virtual void OnTap(const glm::vec3& _Pos) = 0;
};

class TapController : public InputController
{
public:
    // The pointer converted by m_PositionType.
    glm::vec3 GetPosition() const;

    void Awake() override;
    void OnTouchDown() override;

private:
    Engine::Ref<ITapController> m_TapController;
    glm::vec3 m_PosBuffer{0.f};
};

} // namespace CustomPackages
