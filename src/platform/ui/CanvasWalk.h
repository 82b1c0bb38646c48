// Internal to the UI: the root canvases of the current scene in draw order, the walk of a canvas's
// tree in draw order with what each element inherits (fade groups, the enclosing button and its
// press-down scale), pointer positions carried onto UI planes, and the check every setter makes of
// the numbers it is given. Drawing and hit testing both walk the trees this way, so what is drawn on
// top is what takes the touch.
#pragma once

#include "platform/render/CameraView.h"
#include "platform/ui/FadeGroup.h"

#include <glm/glm.hpp>

#include <functional>
#include <initializer_list>
#include <vector>

namespace Engine::UI
{
class Button;
class Canvas;
class Graphic;
class UIRect;
} // namespace Engine::UI

namespace Engine::UI::detail
{

void AddCanvas(Canvas* _Canvas);
void RemoveCanvas(Canvas* _Canvas);

// Root canvases of the current scene: world canvases farthest from the camera first, then screen
// canvases by sort order (equal orders in the order they were enabled).
std::vector<Canvas*> GetCanvasesInDrawOrder(const CameraView& _Camera);

// The camera of the last UI::Render (its screen size is the input's), for world canvases.
const CameraView& GetCamera();
void SetCamera(const CameraView& _Camera);

struct Inherited
{
    GroupState m_Group;
    Button* m_Button = nullptr;        // the nearest button at or above the element
    bool m_ButtonInteractable = false; // that button, with the groups above it
    bool m_Pressed = false;            // a button above is scaled down
    glm::mat4 m_Press{1.f};            // that scale, in world space
};

struct Visit
{
    Graphic& m_Graphic;
    UIRect& m_Rect; // laid out
    const glm::mat4& m_World;
    const Inherited& m_State;
};

// Lays out and visits every enabled graphic on active objects of the canvas, in draw order.
void WalkCanvas(Canvas& _Canvas, const std::function<void(const Visit&)>& _Visit);

// The point of an element's plane (z = 0 of _World) under a pointer position (Input's pixels,
// origin bottom-left, y up), in the element's space. False when the plane is edge-on or out of reach.
bool PointerToPlane(const Canvas& _Canvas, const glm::mat4& _World, const glm::vec2& _Pointer,
                    glm::vec2& _Local);

// True when every value is finite; otherwise logs that _Component ignores the new _Field
// ("[UI] HUD/Bar: Image m_FillAmount is not finite; ignored").
bool AcceptFinite(const Component& _Component, const char* _Field, std::initializer_list<float> _Values);

} // namespace Engine::UI::detail
