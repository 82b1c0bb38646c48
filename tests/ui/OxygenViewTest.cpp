// The oxygen gauge: shown while the astronaut is out of the oxygen area in play, hidden inside it,
// filled with the air left, and pulsing once the air runs low.
#include "player/PlayerTestFixture.h"

#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "ui/OxygenView.h"

using namespace Engine;

namespace
{
// Builds a gauge by hand around the real player, so that moving the astronaut or setting the fill
// directly can be checked on the images and the container.
class OxygenViewTest : public PlayerTest
{
protected:
    OxygenView* m_Gauge = nullptr;
    GameObject* m_Container = nullptr;
    UI::Image *m_Fill = nullptr, *m_Bar = nullptr;

    void Launch()
    {
        LaunchPlayer(
            [this]
            {
                GameObject* view = Create("OxygenView");
                view->AddComponent<UI::FadeGroup>();
                m_Container = Create("Gauge", view);
                // A scale other than 1 shows whether the pulse restores the container's own scale
                // or simply resets it to 1.
                m_Container->SetLocalScale(glm::vec3(2.f));
                m_Bar = Create("Bar", m_Container)->AddComponent<UI::Image>();
                m_Fill = Create("Fill", m_Bar->GetGameObject())->AddComponent<UI::Image>();
                m_Gauge = view->AddComponent<OxygenView>();
                // With no fade time, the visibility checks need to wait only a few frames.
                m_Gauge->m_FadeInDuration = m_Gauge->m_FadeOutDuration = 0.f;
                m_Gauge->m_ContainerTr = m_Container;
                m_Gauge->m_FillImage = m_Fill;
                m_Gauge->m_BarImage = m_Bar;
                m_Gauge->m_BgImage = m_Container->AddComponent<UI::Image>();
                m_Gauge->m_PulseThreshold = 0.4f;
                m_Gauge->m_PulseCurve = AnimationCurve::Linear(0, 0, 1, 1);
                m_Gauge->m_PulseColor = {1, 0, 0, 1};
            });
        // The oxygen area is set to 5 around the spot, so the tests' teleport to x = 15 lands
        // outside it.
        Oxygen(m_Spot->GetPosition(), 5.f);
        Upgrade("Life", 10.f);
        Step(2, c_Dt);
    }
};

TEST_F(OxygenViewTest, ShowsOutsideTheOxygenWhilePlayingFilledWithTheAirLeft)
{
    Launch();
    EXPECT_TRUE(m_Player->IsInBubble());
    EXPECT_FALSE(m_Gauge->IsVisible());

    m_Player->m_DecreaseLifeSpeed = 60.f; // one per frame outside
    // With a life base of 10 and at most one lost per frame, three frames leave at least 7, a fill
    // of 0.7. That is below full yet above the pulse threshold of 0.4.
    Teleport({15.f, 0.f, 0.f});
    Step(3, c_Dt);
    ASSERT_FALSE(m_Player->IsInBubble());
    EXPECT_TRUE(m_Gauge->IsVisible());
    // Compared with the player's own ratio rather than a fixed number, so the exact frame on which
    // the loss starts does not matter.
    EXPECT_NEAR(m_Fill->GetFillAmount(), m_Player->GetLife() / m_Player->GetLifeBase(), 1e-4f);
    EXPECT_LT(m_Fill->GetFillAmount(), 1.f);

    // Out of play (the desk, the launch) the gauge goes, wherever the astronaut stands.
    m_Fsm->ChangePhase(GamePhase::WAITING_TO_LAUNCH);
    Step(1, c_Dt);
    EXPECT_FALSE(m_Gauge->IsVisible());
}

TEST_F(OxygenViewTest, HidesAgainBackInsideTheOxygen)
{
    Launch();
    Teleport({15.f, 0.f, 0.f});
    Step(3, c_Dt);
    ASSERT_TRUE(m_Gauge->IsVisible());
    // Returning to the spot must undo the showing, which the ASSERT above has first proved to have
    // happened.
    Teleport(m_Spot->GetPosition());
    Step(3, c_Dt);
    EXPECT_TRUE(m_Player->IsInBubble());
    EXPECT_FALSE(m_Gauge->IsVisible());
}

TEST_F(OxygenViewTest, PulsesOnceUnderTheThresholdAndRestoresItsLookAboveIt)
{
    Launch();
    // Sets the fill directly instead of draining air, which puts it at chosen points on either
    // side of the threshold.
    m_Gauge->SetFillAmount(0.3f);
    m_Gauge->SetFillAmount(0.2f); // still the one pulse
    EXPECT_TRUE(m_Gauge->IsPulsing());
    Step(10, c_Dt);
    // Both effects are measured against the resting look: the scale grows from 2, and the bar
    // loses green as it moves towards the red pulse colour.
    EXPECT_GT(m_Container->GetLocalScale().x, 2.f);
    EXPECT_LT(m_Bar->GetColour().g, 1.f);

    // Exactly the threshold counts as enough air: only a fill below 0.4 pulses. The look is
    // restored within the call, with no frame in between.
    m_Gauge->SetFillAmount(0.4f);
    EXPECT_FALSE(m_Gauge->IsPulsing());
    EXPECT_EQ(m_Container->GetLocalScale(), glm::vec3(2.f));
    EXPECT_EQ(m_Bar->GetColour(), m_Gauge->m_NormalColor);
    // Ten more frames would reveal a pulse that was reset once but still running.
    Step(10, c_Dt);
    EXPECT_EQ(m_Container->GetLocalScale(), glm::vec3(2.f)); // the pulse has stopped
}
} // namespace
