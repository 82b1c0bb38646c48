// Canvas: the root of a tree of UI elements.
//
// Screen space: drawn over the 3D scene, scaled from a reference resolution (1080×1920 portrait) by
// the screen size, matching its width, its height or a blend of the two (m_MatchWidthOrHeight 0 =
// width, 1 = height). Its world space is the screen's pixels from the bottom-left corner, y up (the
// same as CameraView::WorldToScreenPoint), so a UI object's position is a screen position. Higher
// m_SortOrder draws on top (and takes touches first); equal orders keep their creation order.
//
// World space: placed in the 3D scene by its transform. The canvas is the root's local x/y plane and
// reads the right way round when seen looking along its +z (give it the camera's rotation to face
// the camera); its size is its UIRect's m_SizeDelta in canvas units, and the transform's scale turns
// canvas units into world units (0.01 makes 100 units one metre). Drawn with the 3D camera after the
// scene, depth-tested against it; world canvases take touches after every screen canvas.
//
// A canvas inside another canvas is drawn as part of the outer one. A UIRect is added when the object
// has none.
#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace Engine::UI
{

class UIRect;

enum class CanvasMode
{
    ScreenSpace,
    WorldSpace
};
const char* ToString(CanvasMode _Mode);

class Canvas final : public Component
{
public:
    static constexpr glm::vec2 c_ReferenceResolution{1080.f, 1920.f};

    void Reflect(Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    CanvasMode GetMode() const { return m_Mode; }
    void SetMode(CanvasMode _Mode);
    int GetSortOrder() const { return m_SortOrder; }
    void SetSortOrder(int _Order) { m_SortOrder = _Order; }
    float GetMatchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    void SetMatchWidthOrHeight(float _Match);
    const glm::vec2& GetReferenceResolution() const { return m_ReferenceResolution; }
    void SetReferenceResolution(const glm::vec2& _Resolution);

    // Screen pixels per canvas unit (screen canvases; 1 for world canvases).
    float GetScaleFactor() const;
    UIRect* GetRect() const;
    // False for a canvas inside another canvas: the outer one draws it.
    bool IsRoot() const;

    // For the root UIRect of a screen canvas: puts the object over the screen and returns the
    // root's size in canvas units.
    glm::vec2 DriveRoot();

private:
    CanvasMode m_Mode = CanvasMode::ScreenSpace;
    glm::vec2 m_ReferenceResolution = c_ReferenceResolution;
    float m_MatchWidthOrHeight = 0.f;
    int m_SortOrder = 0;
};

} // namespace Engine::UI
