// The screen base: every screen starts hidden, fades over real time, takes touches only once a
// fade-in has finished, and restarts a fade from its start value when the direction changes.
#include "SceneFixture.h"

#include "platform/core/Time.h"
#include "ui/View.h"

using namespace Engine;

namespace
{
// Adds nothing to the base, so what the tests see is View's own behaviour. The events are static
// members reached through this type, not through the instance.
class TestView : public View<TestView>
{
};

class ViewTest : public SceneTest
{
protected:
    TestView* m_View = nullptr;
    UI::FadeGroup* m_Group = nullptr;
    int m_Shows = 0, m_Hides = 0, m_Finished = 0;
    // Holds the subscriptions as long as the fixture: their callbacks capture it, while the events
    // are static and not tied to one test.
    Subscriptions m_Subscriptions;

    void SetUp() override
    {
        GameObject* object = Create("Screen");
        m_Group = object->AddComponent<UI::FadeGroup>();
        m_View = object->AddComponent<TestView>();
        m_Subscriptions += TestView::OnShow.Subscribe([this] { ++m_Shows; });
        m_Subscriptions += TestView::OnHide.Subscribe([this] { ++m_Hides; });
        m_Subscriptions += TestView::OnTransitionFinished.Subscribe([this] { ++m_Finished; });
    }

    // Either flag is enough, so expecting false demands that both are off. Where both must be on,
    // the tests check them one by one.
    bool Takes() const { return m_Group->IsInteractable() || m_Group->BlocksRaycasts(); }
};
} // namespace

TEST_F(ViewTest, StartsHiddenAndTakesNoTouches)
{
    EXPECT_FALSE(m_View->IsVisible());
    EXPECT_EQ(m_Group->GetAlpha(), 0.f);
    EXPECT_FALSE(Takes());
}

TEST_F(ViewTest, FadesInOverItsDurationAndTakesTouchesOnlyOnceShown)
{
    m_View->Show();
    EXPECT_TRUE(m_View->IsVisible());
    EXPECT_EQ(m_Shows, 1) << "raised at once";
    for (int frame = 1; frame <= 17; ++frame) // 0.3 s at 60 fps
    {
        EXPECT_LT(m_Group->GetAlpha(), 1.f) << frame;
        EXPECT_FALSE(Takes()) << "not interactive during a fade-in, frame " << frame;
        Step();
    }
    // No frame ran before Show, so 17 frames of an 18-frame fade have counted: 17 / 18 is about
    // 0.944. Two more steps go safely past the end despite float error.
    EXPECT_NEAR(m_Group->GetAlpha(), 0.95f, 0.04f);
    Step(2);
    EXPECT_EQ(m_Group->GetAlpha(), 1.f);
    EXPECT_TRUE(m_Group->IsInteractable());
    EXPECT_TRUE(m_Group->BlocksRaycasts());
    EXPECT_EQ(m_Finished, 1);
    EXPECT_FALSE(m_View->IsFading());
}

TEST_F(ViewTest, ShowOnAShownScreenRaisesNothingAndStartsNoFade)
{
    m_View->Show();
    Step(30);
    m_View->Show();
    EXPECT_EQ(m_Shows, 1);
    EXPECT_FALSE(m_View->IsFading());
    EXPECT_EQ(m_Group->GetAlpha(), 1.f);
    EXPECT_TRUE(Takes());
    m_View->Hide();
    Step(30);
    m_View->Hide();
    EXPECT_EQ(m_Hides, 1);
    EXPECT_FALSE(m_View->IsFading());
}

TEST_F(ViewTest, HideDuringAFadeInRaisesAtOnceAndFadesOutFromFullOpacity)
{
    m_View->Show();
    // Six frames of 18 bring the alpha to about a third. A fade-out that continued from there
    // could not give the value near 1 expected below.
    Step(6);
    ASSERT_LT(m_Group->GetAlpha(), 0.5f);
    m_View->Hide();
    EXPECT_EQ(m_Hides, 1);
    EXPECT_FALSE(m_View->IsVisible());
    // The fade-out restarts from 1: its first step is one frame below it.
    EXPECT_NEAR(m_Group->GetAlpha(), 1.f - (1.f / 60.f) / 0.3f, 1e-4f);
    EXPECT_FALSE(Takes()) << "not interactive during a fade-out";
    Step(20);
    EXPECT_EQ(m_Group->GetAlpha(), 0.f);
    EXPECT_FALSE(Takes());
    EXPECT_EQ(m_Finished, 1) << "the cut fade-in never finished";
}

TEST_F(ViewTest, FadesInRealTimeWhileTheGameIsPaused)
{
    // A frame must have run before Show, so that its immediate first step has a frame time to use.
    // With 30 frames in 0.5 s, that step and 28 more make 29, one short of the end.
    Step();
    Time::SetScale(0.f);
    m_View->m_FadeInDuration = 0.5f;
    m_View->Show(); // a first step at once, then one a frame
    Step(28);
    EXPECT_LT(m_Group->GetAlpha(), 1.f);
    Step(2);
    EXPECT_EQ(m_Group->GetAlpha(), 1.f);
    EXPECT_TRUE(Takes());
}

TEST_F(ViewTest, ScreenOnAnInactiveObjectOrCutShortTakesItsEndStateAtOnce)
{
    // An inactive object cannot run a fade, so Show must jump to full opacity and raise the
    // finished event before it returns.
    m_View->GetGameObject()->SetActive(false);
    m_View->Show();
    EXPECT_EQ(m_Group->GetAlpha(), 1.f);
    EXPECT_TRUE(Takes());
    EXPECT_EQ(m_Finished, 1);

    m_View->GetGameObject()->SetActive(true);
    m_View->Hide();
    Step(3);
    m_View->GetGameObject()->SetActive(false); // the fade dies with its owner
    EXPECT_EQ(m_Group->GetAlpha(), 0.f);
    EXPECT_FALSE(Takes());
    m_View->GetGameObject()->SetActive(true);
    // Reactivating the object must not resume the fade that was cut: the alpha stays at 0.
    Step(30);
    EXPECT_EQ(m_Group->GetAlpha(), 0.f);
}
