#include "platform/ui/UI.h"

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasWalk.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIMesh.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/gl/UIGpu.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine::UI
{

namespace
{
struct PointerState
{
    Ref<Button> pressed;
    bool startedOverUI = false;
};

PointerState& Pointer()
{
    static PointerState state;
    return state;
}

FrameStats s_Stats;
} // namespace

RaycastHit Raycast(const glm::vec2& _Pointer)
{
    const std::vector<Canvas*> canvases = detail::GetCanvasesInDrawOrder(detail::GetCamera());
    // The last canvas drawn is on top, and within a canvas the last graphic drawn.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    {
        Canvas& canvas = **it;
        RaycastHit top;
        detail::WalkCanvas(
            canvas,
            [&](const detail::Visit& _Visit)
            {
                const detail::Inherited& state = _Visit.m_State;
                if (!_Visit.m_Graphic.IsRaycastTarget() || !state.m_Group.m_BlocksRaycasts ||
                    state.m_Group.m_Alpha <= 0.f)
                    return;
                glm::vec2 local;
                if (!detail::PointerToPlane(canvas, _Visit.m_World, _Pointer, local) ||
                    !_Visit.m_Rect.GetLastRect().Contains(local))
                    return;
                top = {&_Visit.m_Graphic, state.m_Button, state.m_Button && state.m_ButtonInteractable};
            });
        if (top.m_Graphic)
            return top;
    }
    return {};
}

bool IsPointerOverUI()
{
    return Raycast(Input::GetPointerPosition()).m_Graphic != nullptr;
}

bool PointerStartedOverUI()
{
    return Pointer().startedOverUI;
}

void ProcessInput()
{
    PointerState& state = Pointer();
    const bool down = Input::GetPointerDown();
    const bool up = Input::GetPointerUp();
    if (!down && !up && !Input::GetPointer())
    {
        // Let go without a release (focus lost): the press ends without a click.
        if (Button* button = state.pressed.Get(); button && button->IsActiveAndEnabled())
            button->NoteRelease(false);
        state.pressed.Reset();
        state.startedOverUI = false;
        return;
    }
    if (!down && !state.pressed)
        return;

    const RaycastHit hit = Raycast(Input::GetPointerPosition());
    if (down)
    {
        // A press whose release was never seen ends here, without a click.
        if (Button* stale = state.pressed.Get(); stale && stale->IsActiveAndEnabled())
            stale->NoteRelease(false);
        state.startedOverUI = hit.m_Graphic != nullptr;
        state.pressed = hit.m_Interactable ? hit.m_Button : nullptr;
        if (Button* button = state.pressed.Get())
            button->NotePress();
    }
    Button* button = state.pressed.Get();
    if (!button || !button->IsActiveAndEnabled())
    {
        state.pressed.Reset();
        return;
    }
    const bool over = hit.m_Button == button;
    button->NotePointerOver(over);
    if (up)
    {
        button->NoteRelease(over && hit.m_Interactable);
        state.pressed.Reset();
    }
}

void Render(const CameraView& _Camera, const glm::ivec2& _DrawableSize)
{
    CameraView camera = _Camera;
    camera.m_ScreenSize = Input::GetScreenSize();
    detail::SetCamera(camera);
    s_Stats = {};
    if (!detail::HasGpu() || _DrawableSize.x <= 0 || _DrawableSize.y <= 0)
        return;

    static UIMesh mesh;
    mesh.Clear();
    // World canvases come first in the list, so their triangles are the start of the mesh.
    size_t worldIndices = 0;
    bool screen = false;
    for (Canvas* canvas : detail::GetCanvasesInDrawOrder(camera))
    {
        if (canvas->GetMode() == CanvasMode::ScreenSpace && !screen)
        {
            worldIndices = mesh.GetIndexCount();
            screen = true;
        }
        detail::WalkCanvas(*canvas,
                           [&](const detail::Visit& _Visit)
                           {
                               const float alpha = _Visit.m_State.m_Group.m_Alpha;
                               if (alpha <= 0.f)
                                   return;
                               mesh.SetTransform(_Visit.m_World);
                               _Visit.m_Graphic.Build(mesh, _Visit.m_Rect.GetLastRect(), alpha);
                               ++s_Stats.m_Graphics;
                           });
    }
    if (!screen)
        worldIndices = mesh.GetIndexCount();

    CameraView view = _Camera;
    view.m_ScreenSize = glm::vec2(_DrawableSize);
    const glm::vec2 size = Input::GetScreenSize();
    const glm::mat4 overlay = glm::ortho(0.f, size.x, 0.f, size.y, -1000.f, 1000.f);
    s_Stats.m_Vertices = int(mesh.GetVertices().size());
    s_Stats.m_Triangles = int(mesh.GetIndexCount() / 3);
    s_Stats.m_DrawCalls =
        detail::DrawMesh(mesh, worldIndices, view.GetViewProjection(), overlay, _DrawableSize);
}

const FrameStats& GetFrameStats()
{
    return s_Stats;
}

} // namespace Engine::UI
