// The UI toolkit: canvases on the screen and in the world (Canvas.h), rectangle layout (UIRect.h),
// images with fills and rounded corners (Image.h), rich-text labels with inline sprites (Text.h,
// RichText.h), buttons (Button.h), fade groups (FadeGroup.h), named sprites (Sprites.h) and the
// fonts they draw with (Font.h). Screens are built in content as trees of objects with these
// components; game code finds the pieces through Ref fields and subscribes to button events.
//
// The main loop makes two calls a frame:
//   UI::ProcessInput();                       after Input has the frame's pointer, before the
//                                             scene's frame (buttons raise their events in their
//                                             Update of that frame)
//   UI::Render(camera, drawableSize);         at the render point, after the 3D scene, in every
//                                             backend (headless it only remembers the camera)
// and, where there is GL, keeps a UI::GpuScope alive between making the context and closing it.
//
// Everything but drawing works without GL: layout, hit tests, events.
#pragma once

#include "platform/render/CameraView.h"
#include "platform/render/gl/GlApi.h"

#include <glm/glm.hpp>

#include <memory>

namespace Engine::UI
{

class Button;
class Graphic;

// Notes the pointer's press and release for the buttons, and where the touch began.
void ProcessInput();

// Draws every canvas of the current scene over what is drawn so far: world canvases with _Camera's
// matrices (depth-tested, not writing depth), then screen canvases. One vertex buffer per frame,
// one draw call per kind of canvas.
void Render(const CameraView& _Camera, const glm::ivec2& _DrawableSize);

// The topmost graphic that takes touches under a pointer position (Input's pixels, origin top
// left), with the button that would answer it. Graphics take touches when their m_RaycastTarget is
// set and every fade group above blocks raycasts and leaves some alpha.
struct RaycastHit
{
    Graphic* m_Graphic = nullptr;
    Button* m_Button = nullptr;  // the nearest button at or above the graphic
    bool m_Interactable = false; // that button answers
};
RaycastHit Raycast(const glm::vec2& _Pointer);

// Whether the pointer is over a UI element that takes touches, now.
bool IsPointerOverUI();
// Whether the current touch (from its press to its release frame) began over such an element.
bool PointerStartedOverUI();

// What the last Render drew.
struct FrameStats
{
    int m_Graphics = 0;
    int m_Vertices = 0;
    int m_Triangles = 0;
    int m_DrawCalls = 0;
};
const FrameStats& GetFrameStats();

// Draws the UI with GL while it lives. Make it once the GL context exists (the window's loader, as
// for the Renderer) and let it go before the window. One at a time.
class GpuScope
{
public:
    explicit GpuScope(GlProcLoader _Loader);
    ~GpuScope();
    GpuScope(const GpuScope&) = delete;
    GpuScope& operator=(const GpuScope&) = delete;

    // False when GL could not be loaded or the shader did not build (logged); the UI is not drawn.
    bool IsReady() const;
};

} // namespace Engine::UI
