// PositionController: drags in two dimensions. It hands its receiver (an IPositionController on the
// same object) the converted pointer on touch-down, the change since the last frame times
// m_Sensitivity while the touch moves, and the position on touch-up. SCREEN gives pixels (z 0),
// SCREEN_PERCENT both axes in units of the screen's width (x / W, y / (aspect × H)), WORLD the world
// point under the pointer at this object's depth.
#pragma once

#include "player/input/InputController.h"

namespace CustomPackages
{

class IPositionController
{
public:
    virtual ~IPositionController() = default;
    virtual void OnStartMove(const glm::vec3& _Pos) = 0;
    virtual void OnMove(const glm::vec3& _Offset) = 0;
    virtual void OnEndMove(const glm::vec3& _Pos) = 0;
};

class PositionController : public InputController
{
public:
    // Authored.
    float m_Sensitivity = 1.f;

    // The pointer converted by m_PositionType.
    glm::vec3 GetPosition() const;

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;
    void OnTouchDown() override;
    void OnTouch() override;
    void OnTouchUp() override;

private:
    Engine::Ref<IPositionController> m_PositionController;
    glm::vec3 m_LastPos{0.f};
    glm::vec3 m_PosBuffer{0.f};
};

} // namespace CustomPackages
