/*
 * Keeps a list of marker slots and places their markers on the border of a margin rectangle.
 * Targets add, refresh and remove markers by slot index; LateUpdate then projects each stored
 * target position through one camera view and lets Place decide visibility, position and angle.
 * Init builds the rectangle from the authored margins, in Awake and again when LateUpdate sees
 * another screen size. The state section at the end reads the same slots and reports where the
 * markers stand.
 */
#include "camera/ScreenMarkersManager.h"

#include "camera/ScreenMarker.h"
#include "platform/app/StateDump.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/scene/Camera.h"
#include "platform/ui/Canvas.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

using namespace Engine;

namespace CustomPackages
{

REGISTER_COMPONENT(ScreenMarkersManager);

const char* ToString(MarginSide _Side)
{
    switch (_Side)
    {
    case MarginSide::LEFT:
        return "LEFT";
    case MarginSide::TOP:
        return "TOP";
    case MarginSide::RIGHT:
        return "RIGHT";
    case MarginSide::BOTTOM:
        return "BOTTOM";
    }
    // Reached only by a value outside the enum.
    return "?";
}

const char* ToString(MarginType _Type)
{
    switch (_Type)
    {
    case MarginType::PIXEL_BASED:
        return "PIXEL_BASED";
    case MarginType::PIXEL_CANVAS_SCALED_BASED:
        return "PIXEL_CANVAS_SCALED_BASED";
    case MarginType::RATIO_HEIGHT_BASED:
        return "RATIO_HEIGHT_BASED";
    case MarginType::RATIO_WIDTH_BASED:
        return "RATIO_WIDTH_BASED";
    case MarginType::RATIO_HEIGHT_AND_WIDTH_BASED:
        return "RATIO_HEIGHT_AND_WIDTH_BASED";
    }
    return "?";
}

void Margin::Reflect(Reflector& _R)
{
    _R.Field("m_MarginSide", m_MarginSide);
    _R.Field("m_MarginType", m_MarginType);
    _R.Field("m_MarginSize", m_MarginSize);
}

float Margin::GetValue(float _CanvasScale, const glm::vec2& _ScreenSize) const
{
    const float ratio = glm::clamp(m_MarginSize, -1.f, 1.f);
    const bool vertical = m_MarginSide == MarginSide::TOP || m_MarginSide == MarginSide::BOTTOM;
    switch (m_MarginType)
    {
    case MarginType::PIXEL_BASED:
        return m_MarginSize;
    case MarginType::PIXEL_CANVAS_SCALED_BASED:
        return m_MarginSize * _CanvasScale;
    case MarginType::RATIO_HEIGHT_BASED:
        return ratio * _ScreenSize.y;
    case MarginType::RATIO_WIDTH_BASED:
        return ratio * _ScreenSize.x;
    case MarginType::RATIO_HEIGHT_AND_WIDTH_BASED:
        // Each side takes the dimension it cuts into: height for TOP and BOTTOM, width for LEFT
        // and RIGHT.
        return ratio * (vertical ? _ScreenSize.y : _ScreenSize.x);
    }
    return 0.f;
}

void ScreenMarkersManager::Reflect(Reflector& _R)
{
    _R.Field("m_MarkerPrefab", m_MarkerPrefab);
    _R.Field("m_Margins", m_Margins);
    _R.Field("m_ShowDuration", m_ShowDuration);
    _R.Field("m_Cam", m_Cam);
}

void ScreenMarkersManager::Awake()
{
    Init();
}

void ScreenMarkersManager::Init()
{
    m_ScreenSize = glm::vec2(Camera::GetScreenSize());
    const UI::Canvas* canvas = GetGameObject()->GetComponentInParent<UI::Canvas>();
    // Without a parent canvas, scaled margins count as plain pixels.
    const float scale = canvas ? canvas->GetScaleFactor() : 1.f;
    // Indexed by the MarginSide values, which must therefore stay 0 to 3. Several margins on one
    // side add up, and a side without any stays 0.
    float sides[4] = {0.f, 0.f, 0.f, 0.f};
    for (const Margin& margin : m_Margins)
        sides[int(margin.m_MarginSide)] += margin.GetValue(scale, m_ScreenSize);
    const float left = sides[int(MarginSide::LEFT)], top = sides[int(MarginSide::TOP)];
    const float right = sides[int(MarginSide::RIGHT)], bottom = sides[int(MarginSide::BOTTOM)];
    // y grows upwards, so the bottom margin raises the minimum and the top margin lowers the
    // maximum. With only a top margin of 129.6 on 1920 by 1080, the rectangle runs from (0, 0) to
    // (1920, 950.4).
    m_MarginRect = {{left, bottom}, {m_ScreenSize.x - right, m_ScreenSize.y - top}};
}

// --- Markers -----------------------------------------------------------------------------------

int ScreenMarkersManager::AddMarker(const glm::vec3& _Position)
{
    GameObject* object = m_MarkerPrefab ? Instantiate(m_MarkerPrefab, GetGameObject()) : nullptr;
    ScreenMarker* marker = object ? object->GetComponent<ScreenMarker>() : nullptr;
    if (!marker)
    {
        Log::Error("[ScreenMarkersManager] the marker template " + m_MarkerPrefab.GetPath() +
                   " has no ScreenMarker");
        // An instance without a ScreenMarker gets no slot, so nothing could remove it later.
        if (object)
            Destroy(object);
        return -1;
    }
    // Init comes before Show: it makes the marker transparent, and the fade starts from the
    // opacity it finds.
    marker->Init(_Position);
    marker->Show(m_ShowDuration);
    // Targets hold on to their index, so an empty slot is refilled in place. With slots 0 and 2
    // taken, the next marker gets 1.
    for (size_t i = 0; i < m_Markers.size(); ++i)
        if (!m_Markers[i])
        {
            m_Markers[i] = marker;
            return int(i);
        }
    m_Markers.push_back(marker);
    return int(m_Markers.size()) - 1;
}

void ScreenMarkersManager::RefreshMarker(int _Index, const glm::vec3& _Position)
{
    if (_Index >= 0 && _Index < int(m_Markers.size()))
        if (ScreenMarker* marker = m_Markers[_Index].Get())
            marker->Refresh(_Position);
}

void ScreenMarkersManager::SetMarkerIcon(int _Index, const std::string& _Sprite)
{
    if (_Index >= 0 && _Index < int(m_Markers.size()))
        if (ScreenMarker* marker = m_Markers[_Index].Get())
            marker->SetPictoIcon(_Sprite);
}

void ScreenMarkersManager::RemoveTarget(int _Index)
{
    if (_Index < 0 || _Index >= int(m_Markers.size()))
        return;
    if (ScreenMarker* marker = m_Markers[_Index].Get())
        Destroy(marker->GetGameObject());
    // The slot is cleared, not erased, because erasing would shift the indexes other targets hold.
    m_Markers[_Index] = nullptr;
}

// Null entries are kept so that a marker's position in the result is its slot index.
std::vector<ScreenMarker*> ScreenMarkersManager::Markers() const
{
    std::vector<ScreenMarker*> markers;
    for (const Ref<ScreenMarker>& marker : m_Markers)
        markers.push_back(marker.Get());
    return markers;
}

// --- Placement ---------------------------------------------------------------------------------

MarkerPlacement ScreenMarkersManager::Place(const glm::vec3& _Screen, bool _Behind,
                                            const UI::Rect& _MarginRect, const glm::vec2& _ScreenSize)
{
    glm::vec2 s(_Screen.x, _Screen.y);
    if (_Behind)
        s = _MarginRect.GetSize() - s;
    MarkerPlacement placement;
    // A target inside needs no marker; the default placement is returned, with m_Visible false.
    if (_MarginRect.Contains(s))
        return placement;
    placement.m_Visible = true;
    // Each axis is clamped on its own: (2500, 500) against a rectangle from (0, 0) to (1920,
    // 950.4) becomes (1920, 500).
    placement.m_Position = glm::clamp(s, _MarginRect.m_Min, _MarginRect.m_Max);
    // Measured from the screen's centre to the unclamped point, so the arrow keeps the target's
    // true direction even where clamping moves the marker.
    const glm::vec2 from = s - _ScreenSize * 0.5f;
    // A zero vector cannot be normalised, so a point exactly at the centre falls back to pointing
    // down, angle 0. With the formula below, right (1, 0) gives 90 degrees, left -90 and up 180.
    const glm::vec2 n = glm::length(from) > 0.f ? glm::normalize(from) : glm::vec2(0.f, -1.f);
    // The signed angle from pointing down to n.
    placement.m_Angle = glm::degrees(std::atan2(n.x, -n.y));
    return placement;
}

void ScreenMarkersManager::LateUpdate()
{
    // Must run before placing, since both the rectangle and the centre used by Place depend on the
    // screen size.
    if (glm::vec2(Camera::GetScreenSize()) != m_ScreenSize)
        Init();
    const Camera* camera = m_Cam ? m_Cam.Get() : Camera::GetMain();
    if (!camera)
        return;
    // Taken once, so all markers of a frame are placed from the same view.
    const CameraView view = camera->GetView();
    for (const Ref<ScreenMarker>& ref : m_Markers)
        if (ScreenMarker* marker = ref.Get())
            PlaceMarker(*marker, view);
}

void ScreenMarkersManager::PlaceMarker(ScreenMarker& _Marker, const CameraView& _View)
{
    const glm::vec3 toTarget = _Marker.TargetPos() - _View.m_Position;
    // A negative dot product means more than 90 degrees off the view direction. A target exactly
    // at the camera has no direction and counts as in front.
    const bool behind =
        glm::length(toTarget) > 0.f && glm::dot(_View.GetForward(), glm::normalize(toTarget)) < 0.f;
    const MarkerPlacement placement =
        Place(_View.WorldToScreenPoint(_Marker.TargetPos()), behind, m_MarginRect, m_ScreenSize);
    GameObject* object = _Marker.GetGameObject();
    // An inactive marker keeps its slot and is still tested each frame, which is how it comes back
    // when its target leaves the rectangle.
    object->SetActive(placement.m_Visible);
    if (!placement.m_Visible)
        return;
    // Pixels serve directly as the position, as the canvas is in screen space. The turn is about
    // z, counter-clockwise for positive angles, so the marker's artwork has to point down when
    // unrotated.
    object->SetPositionAndRotation(glm::vec3(placement.m_Position, 0.f),
                                   glm::angleAxis(glm::radians(placement.m_Angle), glm::vec3(0, 0, 1)));
}

} // namespace CustomPackages

// Each marker's slot, whether it shows, and where (screen fractions from the top left).
REGISTER_STATE_SECTION(markers,
                       [](nlohmann::json& _Dump)
                       {
                           nlohmann::json markers = nlohmann::json::array();
                           const auto* manager = CustomPackages::ScreenMarkersManager::Instance();
                           const glm::vec2 size(Camera::GetScreenSize());
                           // Guards the divisions below; without a manager or a screen size the
                           // section is an empty array.
                           if (manager && size.x > 0.f && size.y > 0.f)
                           {
                               const std::vector<CustomPackages::ScreenMarker*> slots = manager->Markers();
                               for (size_t i = 0; i < slots.size(); ++i)
                               {
                                   const CustomPackages::ScreenMarker* marker = slots[i];
                                   if (!marker)
                                       continue;
                                   const GameObject* object = marker->GetGameObject();
                                   const glm::vec3 p = object->GetPosition();
                                   // The y axis is flipped to count from the top: a marker at
                                   // (1920, 270) on 1920 by 1080 is written as (1, 0.75). Empty
                                   // slots are skipped, but "index" stays the slot number.
                                   markers.push_back({{"index", i},
                                                      {"visible", object->IsActiveSelf()},
                                                      {"screen", {p.x / size.x, 1.f - p.y / size.y}}});
                               }
                           }
                           _Dump["markers"] = markers;
                       });
