// SceneRenderer: draws a scene — every enabled MeshRenderer and ParticleEmitter of it, through each
// of its cameras in order (render-target cameras first, then by m_Depth), with the scene's
// RenderSettings. Call it between Renderer::BeginFrame and EndFrame; headless it runs the same way
// with a Renderer that has no GL.
#pragma once

#include "platform/render/Renderer.h"

#include <vector>

namespace Engine
{

class Camera;
class Scene;

class SceneRenderer
{
public:
    // _ScreenSize (pixels) also becomes the cameras' screen size for world↔screen conversions.
    void Render(Scene& _Scene, Renderer& _Renderer, const glm::ivec2& _ScreenSize);

    // The items of the last Render, as handed to the renderer.
    const std::vector<DrawItem>& GetItems() const { return m_Items; }

private:
    void Collect(const Scene& _Scene);

    std::vector<DrawItem> m_Items;
    std::vector<Camera*> m_Cameras;
};

} // namespace Engine
