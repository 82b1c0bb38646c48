/*
 * Keeps the list of enabled canvases and the UI camera, and walks a canvas tree to hand each
 * drawable graphic to a callback with its rectangle, matrix and inherited state.
 * GetCanvasesInDrawOrder chooses and sorts the roots, and WalkCanvas prepares what comes from
 * above a root before WalkObject goes down parent first. PointerToPlane goes the other way, from a
 * screen point back to an element's local plane.
 */
#include "platform/ui/CanvasWalk.h"

#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace Engine::UI::detail
{

namespace
{
struct Registry
{
    std::vector<Canvas*> canvases; // enabled ones, in the order they were enabled
    CameraView camera;
};

Registry& R()
{
    static Registry registry;
    return registry;
}

// Up to this many graphics on one object are drawn (more would be an authoring slip).
constexpr int c_MaxGraphicsPerObject = 8;

// Visits an object's graphics before its children's, so children come later in draw order. _State
// is taken by value: what one object adds reaches its descendants but not its siblings. An
// inactive object ends its whole branch.
void WalkObject(GameObject& _Object, UIRect* _ParentRect, Inherited _State,
                const std::function<void(const Visit&)>& _Visit)
{
    if (!_Object.IsActiveInHierarchy() || !_Object.IsAlive())
        return;
    UIRect* rect = nullptr;
    Button* button = nullptr;
    Graphic* graphics[c_MaxGraphicsPerObject];
    int count = 0;
    for (const auto& owned : _Object.GetAllComponents())
    {
        Component* c = owned.get();
        if (!c->IsAlive())
            continue;
        // The rectangle is taken before the enabled test, so a disabled UIRect still lays out.
        if (auto* r = dynamic_cast<UIRect*>(c))
            rect = r;
        else if (!c->IsEnabled())
            continue;
        else if (auto* group = dynamic_cast<FadeGroup*>(c))
            _State.m_Group.Apply(*group);
        else if (auto* b = dynamic_cast<Button*>(c))
            button = b;
        else if (auto* g = dynamic_cast<Graphic*>(c); g && count < c_MaxGraphicsPerObject)
            graphics[count++] = g;
    }
    // Must come before the children are walked, as they lay out against this rectangle.
    if (rect)
        rect->Refresh(_ParentRect);
    if (button)
    {
        _State.m_Button = button;
        // Done after the component loop, so a fade group counts even when it stands after the
        // button on the object.
        _State.m_ButtonInteractable = button->IsInteractable() && _State.m_Group.m_Interactable;
        if (const float scale = button->GetVisualScale(); scale != 1.f)
        {
            const glm::vec3 pivot = _Object.GetPosition();
            // Scales around the pivot in world space: at 0.92 with the pivot at x = 100, a point
            // at 200 moves to 100 + 0.92 * 100 = 192. The new matrix goes on the right, so a
            // pressed button further up scales the result of this one.
            _State.m_Press = _State.m_Press * glm::translate(glm::mat4(1.f), pivot) *
                             glm::scale(glm::mat4(1.f), glm::vec3(scale)) *
                             glm::translate(glm::mat4(1.f), -pivot);
            _State.m_Pressed = true;
        }
    }
    if (rect && count > 0)
    {
        const glm::mat4 world =
            _State.m_Pressed ? _State.m_Press * _Object.GetLocalToWorld() : _Object.GetLocalToWorld();
        for (int i = 0; i < count; ++i)
            _Visit(Visit{*graphics[i], *rect, world, _State});
    }
    // Children of an object without a UIRect get a null parent rectangle, not that of a higher
    // ancestor.
    for (GameObject* child : _Object.GetChildren())
        WalkObject(*child, rect, _State, _Visit);
}
} // namespace

void AddCanvas(Canvas* _Canvas)
{
    auto& list = R().canvases;
    // Keeps a canvas from being listed, and so drawn, twice.
    if (std::find(list.begin(), list.end(), _Canvas) == list.end())
        list.push_back(_Canvas);
}

void RemoveCanvas(Canvas* _Canvas)
{
    auto& list = R().canvases;
    list.erase(std::remove(list.begin(), list.end(), _Canvas), list.end());
}

std::vector<Canvas*> GetCanvasesInDrawOrder(const CameraView& _Camera)
{
    std::vector<Canvas*> world, screen;
    if (!Scene::HasCurrent())
        return world;
    const Scene& scene = Scene::Current();
    // The list spans scenes, so canvases of other scenes are left out here, as are nested ones,
    // which their outer canvas draws.
    for (Canvas* canvas : R().canvases)
        if (&canvas->GetScene() == &scene && canvas->IsAlive() && canvas->IsRoot())
            (canvas->GetMode() == CanvasMode::WorldSpace ? world : screen).push_back(canvas);
    // Depth along the view direction, not straight-line distance. World canvases are sorted
    // farthest first, so nearer ones are drawn over them; the stable sorts keep the order of
    // enabling for ties.
    const auto distance = [&](const Canvas* _C)
    { return glm::dot(_C->GetGameObject()->GetPosition() - _Camera.m_Position, _Camera.GetForward()); };
    std::stable_sort(world.begin(), world.end(),
                     [&](const Canvas* _A, const Canvas* _B) { return distance(_A) > distance(_B); });
    std::stable_sort(screen.begin(), screen.end(),
                     [](const Canvas* _A, const Canvas* _B)
                     { return _A->GetSortOrder() < _B->GetSortOrder(); });
    world.insert(world.end(), screen.begin(), screen.end());
    return world;
}

const CameraView& GetCamera()
{
    return R().camera;
}

void SetCamera(const CameraView& _Camera)
{
    R().camera = _Camera;
}

void WalkCanvas(Canvas& _Canvas, const std::function<void(const Visit&)>& _Visit)
{
    GameObject* root = _Canvas.GetGameObject();
    // The root lays out against its own parent's rectangle, if that has one.
    GameObject* parent = root->GetParent();
    UIRect* parentRect = parent ? parent->GetComponent<UIRect>() : nullptr;
    // The result is not used: the parent lies outside this walk, so WalkObject does not refresh
    // its rectangle.
    if (parentRect)
        parentRect->GetRect();
    // Groups above the canvas count too; the root's own are applied by the walk.
    Inherited state;
    if (parent)
        state.m_Group = GetGroupState(*parent);
    WalkObject(*root, parentRect, state, _Visit);
}

// Takes the pointer's ray into the element's local space and meets it with the plane z = 0. On a
// screen canvas of scale 2 with the element at (540, 960) and no rotation, pointer (640, 960)
// gives local (50, 0). _Local is meaningful only when this returns true.
bool PointerToPlane(const Canvas& _Canvas, const glm::mat4& _World, const glm::vec2& _Pointer,
                    glm::vec2& _Local)
{
    const glm::vec2 screen = Input::GetScreenSize();
    const glm::vec2 point = _Pointer; // Input's pixels are the screen space: bottom-left, y up
    Ray ray;
    const bool world = _Canvas.GetMode() == CanvasMode::WorldSpace;
    if (world)
    {
        CameraView camera = GetCamera();
        camera.m_ScreenSize = screen;
        ray = camera.ScreenPointToRay(point);
    }
    else
        ray = Ray{glm::vec3(point, 0.f), glm::vec3(0.f, 0.f, 1.f)};
    const glm::mat4 inverse = glm::inverse(_World);
    const glm::vec3 origin(inverse * glm::vec4(ray.m_Origin, 1.f));
    // The 0 in w keeps the translation out of a direction. It is not normalised, so t means the
    // same along the world ray.
    const glm::vec3 direction(inverse * glm::vec4(ray.m_Direction, 0.f));
    if (std::abs(direction.z) < 1e-9f)
        return false;
    const float t = -origin.z / direction.z;
    // Only a world canvas has a behind. A screen ray starts at z = 0, and elements on either side
    // of that depth must still be hit.
    if (world && t < 0.f)
        return false;
    const glm::vec3 hit = origin + direction * t;
    _Local = glm::vec2(hit);
    // A matrix without an inverse, such as one with zero scale, can give values that pass the
    // tests above; they are refused here.
    return std::isfinite(_Local.x) && std::isfinite(_Local.y);
}

// Setters call this before they assign, so a refused value leaves the field as it was. Only the
// first bad value is logged.
bool AcceptFinite(const Component& _Component, const char* _Field, std::initializer_list<float> _Values)
{
    for (float value : _Values)
        if (!std::isfinite(value))
        {
            Log::Error("[UI] " + _Component.GetGameObject()->GetPath() + ": " + TypeNameOf(_Component) + " " +
                       _Field + " is not finite; ignored");
            return false;
        }
    return true;
}

} // namespace Engine::UI::detail
