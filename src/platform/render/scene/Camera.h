// Camera: a view of the scene from its object (looking along the object's +z). Enabled cameras draw
// every frame in order of m_Depth (cameras with a render target first); a disabled camera draws only
// when asked with RenderOnce. m_CullingMask picks the layers it shows.
//
//   {"type": "Camera", "m_FieldOfView": 40, "m_Far": 200, "m_CullingMask": ["Default", "Circle"]}
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Renderer.h"

namespace Engine
{

const char* ToString(ClearMode _Mode);

class Camera : public Component
{
public:
    // Authored.
    float m_FieldOfView = 60.f; // vertical, degrees
    float m_Near = 0.3f;
    float m_Far = 1000.f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 5.f;
    ClearMode m_ClearMode = ClearMode::ColourAndDepth;
    glm::vec4 m_ClearColour{0.725f, 0.639f, 0.659f, 1.f};
    uint32_t m_CullingMask = ~0u; // content lists layer names; none listed means every layer
    int m_Depth = 0;
    glm::vec4 m_Viewport{0.f, 0.f, 1.f, 1.f};

    void Reflect(Reflector& _R) override;
    void Awake() override;
    void OnDestroy() override;

    // Draw into a texture instead of the screen (null: the screen).
    void SetTarget(std::shared_ptr<Texture> _Target) { m_Target = std::move(_Target); }
    const std::shared_ptr<Texture>& GetTarget() const { return m_Target; }
    // Draws once at the next render even while disabled.
    void RenderOnce() { m_RenderRequested = true; }

    // The camera's pose and projection now, with the size of what it draws to.
    CameraView GetView() const;
    RenderView GetRenderView() const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& _World) const
    {
        return GetView().WorldToScreenPoint(_World);
    }
    glm::vec3 ScreenToWorldPoint(const glm::vec3& _Screen) const
    {
        return GetView().ScreenToWorldPoint(_Screen);
    }
    Ray ScreenPointToRay(const glm::vec2& _Screen) const { return GetView().ScreenPointToRay(_Screen); }

    // The screen in pixels, set by the scene renderer each frame (540 × 960 until the first frame).
    static void SetScreenSize(const glm::ivec2& _Size);
    static glm::ivec2 GetScreenSize();
    // The enabled camera of the current scene that draws to the screen with the lowest depth.
    static Camera* GetMain();
    // Every camera alive (the scene renderer filters them by scene).
    static const std::vector<Camera*>& GetAll();

private:
    friend class SceneRenderer;
    std::shared_ptr<Texture> m_Target;
    bool m_RenderRequested = false;
};

} // namespace Engine
