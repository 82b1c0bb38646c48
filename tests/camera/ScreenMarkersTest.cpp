// Screen-edge markers: a target off screen gets a marker on the margin rectangle's border turned
// towards it, a target on screen none; the margins follow a change of the screen size; removed
// markers leave their slot to the next one.
#include "SceneFixture.h"
#include "TempDir.h"

#include "camera/ScreenMarker.h"
#include "camera/ScreenMarkersManager.h"
#include "camera/Target.h"
#include "platform/content/Content.h"
#include "platform/render/scene/Camera.h"

#include <cmath>

using namespace Engine;
using namespace CustomPackages;

// Sets the screen to 500 x 1000 with margins that leave the rectangle from (50, 100) to (450,
// 900), the numbers the tests below compare with.
class ScreenMarkersTest : public SceneTest
{
protected:
    TempDir m_Content;
    ScreenMarkersManager* m_Manager = nullptr;

    void SetUp() override
    {
        // The template must be on disk and the content root set before LoadTemplate below looks
        // for it.
        m_Content.Write("templates/Marker.json", R"({"name": "Marker",
            "components": [{"type": "UIRect"}, {"type": "FadeGroup"}, {"type": "ScreenMarker"}]})");
        Content::SetRoot(m_Content.Path());
        Camera::SetScreenSize({500, 1000});
        m_Scene.BeginBatch();
        Create("Camera")->AddComponent<Camera>(); // at the origin, looking along +z
        m_Manager = Create("Markers")->AddComponent<ScreenMarkersManager>();
        m_Manager->m_MarkerPrefab = {Content::LoadTemplate("Marker")};
        // 50 px on the left and right, 100 px at the top (two margins add up), 10% of the height below.
        m_Manager->m_Margins = {{MarginSide::LEFT, MarginType::PIXEL_BASED, 50.f},
                                {MarginSide::RIGHT, MarginType::RATIO_WIDTH_BASED, 0.1f},
                                {MarginSide::TOP, MarginType::PIXEL_BASED, 60.f},
                                {MarginSide::TOP, MarginType::PIXEL_BASED, 40.f},
                                {MarginSide::BOTTOM, MarginType::RATIO_HEIGHT_AND_WIDTH_BASED, 0.1f}};
        m_Scene.EndBatch();
    }
    // The content root is set through static calls and outlives the fixture, so it is put back
    // before another test can read from this folder.
    void TearDown() override { Content::Reset(); }

    GameObject* AddTarget(glm::vec3 _At)
    {
        GameObject* object = Create("Target");
        object->SetPosition(_At);
        object->AddComponent<Target>();
        return object;
    }
    // A target's index is its marker's slot. The slot is emptied once the target is destroyed, so
    // this is for live targets only.
    ScreenMarker* MarkerOf(const GameObject* _Target) const
    {
        return m_Manager->Markers()[_Target->GetComponent<Target>()->GetIndex()];
    }
    // The marker points along its own down axis. The angle is 0 for down, 90 for right, -90 for
    // left and 180 for up: a down axis of (1, 0) gives atan2(1, 0) = 90.
    static float Angle(const GameObject* _Marker)
    {
        const glm::vec3 down = _Marker->GetRotation() * glm::vec3(0, -1, 0);
        return glm::degrees(std::atan2(down.x, -down.y));
    }
};

TEST_F(ScreenMarkersTest, TargetsOffScreenGetAMarkerOnTheBorderPointingAtThem)
{
    struct Case
    {
        const char* m_Name;
        glm::vec3 m_At;
        bool m_Visible;
        glm::vec2 m_Position; // a negative coordinate: anywhere between the margins
        float m_Angle;
        float m_AngleTolerance = 1.f;
    };
    const Case cases[] = {
        {"right", {40, 0, 10}, true, {450, -1}, 90.f},
        {"left", {-40, 0, 10}, true, {50, -1}, -90.f},
        {"above", {0, 40, 10}, true, {-1, 900}, 180.f},
        {"below", {0, -40, 10}, true, {-1, 100}, 0.f},
        // Projected through the camera it lands on the right; mirrored, on the side it lies.
        {"behind on the left", {-40, 0, -10}, true, {50, -1}, -90.f, 10.f},
        {"on screen", {0.5f, 0.5f, 10}, false, {0, 0}, 0.f},
    };
    std::vector<GameObject*> targets;
    for (const Case& c : cases)
        targets.push_back(AddTarget(c.m_At));
    Step(2);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        // A target on screen keeps its marker object, only switched off, so the lookup works for
        // that case too.
        const GameObject* marker = MarkerOf(targets[i])->GetGameObject();
        EXPECT_EQ(marker->IsActiveSelf(), c.m_Visible) << c.m_Name;
        if (!c.m_Visible)
            continue;
        const glm::vec3 p = marker->GetPosition();
        if (c.m_Position.x >= 0.f)
            EXPECT_NEAR(p.x, c.m_Position.x, 0.01f) << c.m_Name;
        else
            EXPECT_TRUE(p.x > 50.f && p.x < 450.f) << c.m_Name << " " << p.x;
        if (c.m_Position.y >= 0.f)
            EXPECT_NEAR(p.y, c.m_Position.y, 0.01f) << c.m_Name;
        else
            EXPECT_TRUE(p.y > 100.f && p.y < 900.f) << c.m_Name << " " << p.y;
        // Folds the difference into -180 to 180, so that a marker read as -179.9 matches 180:
        // -359.9 becomes 0.1.
        EXPECT_NEAR(std::remainder(Angle(marker) - c.m_Angle, 360.f), 0.f, c.m_AngleTolerance) << c.m_Name;
    }
}

// Each point lies exactly on one edge: x = 50 and y = 100 count as inside and need no marker, x =
// 450 and y = 900 count as outside.
TEST_F(ScreenMarkersTest, TheBorderIncludesItsLeftAndBottomEdgesOnly)
{
    const UI::Rect rect{{50, 100}, {450, 900}};
    const glm::vec2 screen(500, 1000);
    EXPECT_FALSE(ScreenMarkersManager::Place({50, 500, 1}, false, rect, screen).m_Visible);
    EXPECT_FALSE(ScreenMarkersManager::Place({250, 100, 1}, false, rect, screen).m_Visible);
    EXPECT_TRUE(ScreenMarkersManager::Place({450, 500, 1}, false, rect, screen).m_Visible);
    EXPECT_TRUE(ScreenMarkersManager::Place({250, 900, 1}, false, rect, screen).m_Visible);
}

// The right margin is a tenth of the width: 500 - 50 = 450 before, 800 - 80 = 720 after. One frame
// must be enough to renew both the rectangle and the marker.
TEST_F(ScreenMarkersTest, MarginsFollowAChangeOfTheScreenSize)
{
    const GameObject* target = AddTarget({40, 0, 10});
    Step(2);
    EXPECT_NEAR(MarkerOf(target)->GetGameObject()->GetPosition().x, 450.f, 0.01f);
    Camera::SetScreenSize({800, 1000});
    Step(1);
    EXPECT_EQ(m_Manager->GetMarginRect().m_Max.x, 720.f) << "10% of the new width on the right";
    EXPECT_NEAR(MarkerOf(target)->GetGameObject()->GetPosition().x, 720.f, 0.01f);
}

TEST_F(ScreenMarkersTest, RatioMarginsAreClampedToTheScreen)
{
    const glm::vec2 screen(500, 1000);
    // A ratio beyond -1 to 1 gives no more than the full size: 3 yields one width, -2 one negative
    // height. The canvas-scaled type is multiplied by the first argument, 20 * 0.5 = 10. The outer
    // parentheses keep the macro from splitting at the commas in the braces.
    EXPECT_EQ((Margin{MarginSide::LEFT, MarginType::RATIO_WIDTH_BASED, 3.f}.GetValue(1.f, screen)), 500.f);
    EXPECT_EQ((Margin{MarginSide::TOP, MarginType::RATIO_HEIGHT_BASED, -2.f}.GetValue(1.f, screen)), -1000.f);
    EXPECT_EQ((Margin{MarginSide::TOP, MarginType::PIXEL_CANVAS_SCALED_BASED, 20.f}.GetValue(0.5f, screen)),
              10.f);
}

TEST_F(ScreenMarkersTest, ARemovedMarkerLeavesItsSlotToTheNextOne)
{
    GameObject* first = AddTarget({40, 0, 10});
    const GameObject* second = AddTarget({-40, 0, 10});
    Step(1);
    EXPECT_EQ(second->GetComponent<Target>()->GetIndex(), 1);
    Destroy(first);
    Step(1);
    // The emptied slot stays in the list as null instead of being closed up, so the second
    // target's index 1 remains valid and the third target can take 0.
    EXPECT_EQ(m_Manager->Markers()[0], nullptr);
    const GameObject* third = AddTarget({0, 40, 10});
    Step(1);
    EXPECT_EQ(third->GetComponent<Target>()->GetIndex(), 0);
    EXPECT_EQ(second->GetComponent<Target>()->GetIndex(), 1);
}
