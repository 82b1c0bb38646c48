// The life bar over a fighter: it rides above its owner facing the play camera however the owner
// turns, shifted in the screen's plane, and shows the life left and whether it is shown.
#include "SceneFixture.h"

#include "camera/MainCamera.h"
#include "combat/LifeBar.h"
#include "platform/core/Math.h"
#include "platform/render/scene/Camera.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"

#include <limits>

using namespace Engine;

namespace
{
// Puts a bar on an owner under a camera pitched 55 degrees. The bar's scale of 0.01 turns its
// offsets into world units, so the 50 set below moves it by 0.5.
class LifeBarTest : public SceneTest
{
protected:
    GameObject* m_Owner = nullptr;
    LifeBar* m_Bar = nullptr;
    UI::FadeGroup* m_Group = nullptr;
    UI::Image* m_Fill = nullptr;

    void SetUp() override
    {
        // The references and offsets are all assigned before the batch ends, so the bar is fully
        // wired by then.
        m_Scene.BeginBatch();
        GameObject* camera = Create("MainCamera");
        camera->AddComponent<Camera>();
        camera->AddComponent<MainCamera>()->m_InGameRot = {55.f, 0.f, 0.f};
        m_Owner = Create("Astronaut");
        GameObject* bar = Create("LifeBar", m_Owner);
        bar->SetLocalScale(glm::vec3(0.01f));
        m_Group = bar->AddComponent<UI::FadeGroup>();
        m_Fill = Create("Fill", bar)->AddComponent<UI::Image>();
        m_Bar = bar->AddComponent<LifeBar>();
        m_Bar->m_RefreshOnUpdate = true;
        m_Bar->m_CanvasGroup = m_Group;
        m_Bar->m_LifeFill = m_Fill;
        m_Bar->m_CamLocalPos = {0.f, 2.1f, 0.f};
        m_Bar->m_CamOffsets = {50.f, 0.f};
        m_Scene.EndBatch();
    }
};

TEST_F(LifeBarTest, RidesAboveItsOwnerFacingThePlayCameraHoweverTheOwnerTurns)
{
    const glm::quat facing = EulerDegrees({55.f, 0.f, 0.f});
    // A pitch turns about the x axis and leaves that axis unchanged, so the shift is (0.5, 0, 0)
    // in the world.
    const glm::vec3 shift = facing * glm::vec3(1, 0, 0) * 0.01f * 50.f; // half a unit to the right
    for (float yaw : {0.f, 90.f, 200.f})
    {
        SCOPED_TRACE(yaw);
        // The owner moves as well as turns: z is -3, -2.1 and -1 for the three yaws. A bar that
        // kept an old position would fail.
        m_Owner->SetPosition({4.f, 0.f, -3.f + yaw * 0.01f});
        m_Owner->SetRotation(EulerDegrees({0.f, yaw, 0.f}));
        Step();
        const glm::vec3 at = m_Bar->GetGameObject()->GetPosition();
        // The height is added along the world's vertical and only the shift follows the camera. At
        // yaw 0 the bar belongs at (4.5, 2.1, -3).
        const glm::vec3 expected = m_Owner->GetPosition() + glm::vec3(0, 2.1f, 0) + shift;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(at[k], expected[k], 1e-4f);
        // A quaternion and its negative are the same rotation, hence the absolute value.
        EXPECT_GT(std::abs(glm::dot(m_Bar->GetGameObject()->GetRotation(), facing)), 0.9999f);
    }
}

TEST_F(LifeBarTest, ShowsTheLifeLeftAndHidesByItsFadeGroup)
{
    struct Case
    {
        float given, shown;
    };
    // In order: a NaN keeps the fill shown before it.
    const Case cases[] = {
        {0.4f, 0.4f}, {std::numeric_limits<float>::quiet_NaN(), 0.4f}, {1.5f, 1.f}, {-0.2f, 0.f}};
    for (const Case& c : cases)
    {
        // Values beyond the range are clamped, 1.5 to 1 and -0.2 to 0, and the bar and its image
        // must agree after each call.
        m_Bar->SetFillAmount(c.given);
        EXPECT_FLOAT_EQ(m_Bar->GetFillAmount(), c.shown) << c.given;
        EXPECT_FLOAT_EQ(m_Fill->GetFillAmount(), c.shown) << c.given;
    }

    EXPECT_TRUE(m_Bar->IsVisible());
    EXPECT_FLOAT_EQ(m_Group->GetAlpha(), 1.f);
    // Hiding shows in the group's alpha alone, so the bar can be shown again by the same call.
    m_Bar->SetVisible(false);
    EXPECT_FLOAT_EQ(m_Group->GetAlpha(), 0.f);
    m_Bar->SetVisible(true);
    EXPECT_FLOAT_EQ(m_Group->GetAlpha(), 1.f);
}
} // namespace
