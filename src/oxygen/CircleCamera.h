// CircleCamera: a camera that draws only when something it shows has changed. Its camera is disabled
// on creation, so it never draws by itself; SetDirty asks for one picture, taken after the frame's
// updates. The circle registry marks the enabled ones dirty whenever the oxygen area is rebuilt.
//
//   {"type": "CircleCamera", "m_Camera": "CircleCamera"}
#pragma once

#include "frame/SingletonMB.h"

#include <vector>

namespace Engine
{
class Camera;
class Scene;
} // namespace Engine

class CircleCamera : public SingletonMB<CircleCamera>
{
public:
    Engine::Ref<Engine::Camera> m_Camera; // authored

    void SetDirty() { m_IsDirty = true; }
    bool IsDirty() const { return m_IsDirty; }
    // Marks every enabled one of _Scene. The area is rebuilt nearly every frame while the astronaut
    // walks, and most scenes have none: a scene search for it each time would cost more than the rebuild.
    static void SetAllDirty(const Engine::Scene& _Scene);

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool m_IsDirty = false;
};
