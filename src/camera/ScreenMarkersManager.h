// ScreenMarkersManager: the markers at the screen edge for world positions off screen. It lives on a
// screen-space canvas (whose units are pixels from the bottom-left), owns one marker per target
// (Target components register themselves) and, after every frame's updates, shows each marker whose
// target lies outside the margin rectangle, clamped onto that rectangle's border and turned towards
// the target; a marker whose target is inside is switched off.
//
// The margins keep markers away from the edges (under the HUD's top bar, above the joystick). They
// are summed per side and computed again whenever the screen size changes (a resized window, a
// turned phone, a browser canvas that follows its page).
//
//   {"type": "ScreenMarkersManager", "m_MarkerPrefab": "UI/ScreenMarker", "m_ShowDuration": 0.3,
//    "m_Margins": [{"m_MarginSide": "TOP", "m_MarginType": "RATIO_HEIGHT_BASED", "m_MarginSize": 0.12}]}
#pragma once

#include "frame/SingletonMB.h"
#include "platform/content/Content.h"
#include "platform/ui/UIRect.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace Engine
{
class Camera;
struct CameraView;
} // namespace Engine

namespace CustomPackages
{

class ScreenMarker;

enum class MarginSide
{
    LEFT = 0,
    TOP = 1,
    RIGHT = 2,
    BOTTOM = 3
};
const char* ToString(MarginSide _Side);

enum class MarginType
{
    PIXEL_BASED = 0,
    PIXEL_CANVAS_SCALED_BASED = 1,
    RATIO_HEIGHT_BASED = 2,
    RATIO_WIDTH_BASED = 3,
    RATIO_HEIGHT_AND_WIDTH_BASED = 4
};
const char* ToString(MarginType _Type);

struct Margin
{
    MarginSide m_MarginSide = MarginSide::LEFT;
    MarginType m_MarginType = MarginType::PIXEL_BASED;
    float m_MarginSize = 0.f;

    // In pixels; ratios are clamped to [-1, 1] of the screen dimension.
    float GetValue(float _CanvasScale, const glm::vec2& _ScreenSize) const;
    void Reflect(Engine::Reflector& _R);
};

// Where a marker goes for a target at one screen point.
struct MarkerPlacement
{
    bool m_Visible = false;
    glm::vec2 m_Position{0.f}; // on the margin rectangle's border, pixels
    float m_Angle = 0.f;       // degrees about the screen's normal from pointing down
};

class ScreenMarkersManager : public SingletonMB<ScreenMarkersManager>
{
public:
    // Authored.
    Engine::TemplateRef m_MarkerPrefab;
    std::vector<Margin> m_Margins;
    float m_ShowDuration = 0.3f;       // fade-in of a new marker
    Engine::Ref<Engine::Camera> m_Cam; // absent: the main camera

    // A new marker for a target at _Position; returns its slot (the first empty one, else a new one).
    int AddMarker(const glm::vec3& _Position);
    void RefreshMarker(int _Index, const glm::vec3& _Position);
    void SetMarkerIcon(int _Index, const std::string& _Sprite);
    // Destroys the marker; the slot stays empty for the next AddMarker, other slots do not move.
    void RemoveTarget(int _Index);
    // Slots may hold null.
    std::vector<ScreenMarker*> Markers() const;
    const Engine::UI::Rect& GetMarginRect() const { return m_MarginRect; }

    // The placement of a target seen at _Screen (pixels, z the depth along the view) inside a margin
    // rectangle on a screen of _ScreenSize; a target behind the camera is placed at its mirrored point.
    static MarkerPlacement Place(const glm::vec3& _Screen, bool _Behind, const Engine::UI::Rect& _MarginRect,
                                 const glm::vec2& _ScreenSize);

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;
    void LateUpdate() override;

private:
    // The margin rectangle for the current screen size.
    void Init();
    void PlaceMarker(ScreenMarker& _Marker, const Engine::CameraView& _View);

    std::vector<Engine::Ref<ScreenMarker>> m_Markers;
    glm::vec2 m_ScreenSize{0.f};
    Engine::UI::Rect m_MarginRect;
};

} // namespace CustomPackages
