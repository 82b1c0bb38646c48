// CircleCamera: a camera that draws only when something it shows has changed. Its camera is disabled
// on creation, so it never draws by itself; SetDirty asks for one picture, taken after the frame's
// updates. The circle registry marks it dirty whenever the oxygen area is rebuilt.
//
//   {"type": "CircleCamera", "m_Camera": "CircleCamera"}
#pragma once

#include "frame/SingletonMB.h"

namespace Engine
{
class Camera;
}

class CircleCamera : public SingletonMB<CircleCamera>
{
public:
    Engine::Ref<Engine::Camera> m_Camera; // authored

    void SetDirty() { m_IsDirty = true; }
    bool IsDirty() const { return m_IsDirty; }

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;
    void LateUpdate() override;

private:
    bool m_IsDirty = false;
};
