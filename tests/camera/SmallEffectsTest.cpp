/*
 * Steps single objects by chosen frame lengths to check a timed self-removal and a looping scale
 * pulse; the removed object is watched through a Ref, which turns false once it is gone.
 */
#include "SceneFixture.h"

#include "camera/Pulse.h"
#include "camera/SelfDestroy.h"

using namespace Engine;

using SmallEffectsTest = SceneTest;

TEST_F(SmallEffectsTest, SelfDestroyRemovesItsObjectOnTheFirstFrameAfterTheDelay)
{
    Ref<GameObject> effect(Create("Effect"));
    effect->AddComponent<SelfDestroy>();
    Step(50, 0.02f); // exactly 1 s: not yet "more than" the delay
    EXPECT_TRUE(effect);
    Step(1, 0.02f);
    EXPECT_FALSE(effect);
}

// The scale is base * (1 + (factor - 1) * curve(t)), so t = 0.25 gives 2 * (1 + 0.5 * 0.25) =
// 2.25. StopPulse comes at t = 0.5, so 2.5 must stay.
TEST_F(SmallEffectsTest, PulseLoopsAndStopsWhereItIs)
{
    GameObject* o = Create("Button");
    o->SetLocalScale(glm::vec3(2.f));
    auto* pulse = o->AddComponent<Pulse>();
    pulse->m_PulseDuration = 1.f;
    pulse->m_PulseFactor = 1.5f;
    pulse->m_PulseCurve = AnimationCurve::Linear(0, 0, 1, 1);
    Step(1, 0.25f);
    pulse->PlayPulse(); // t = 0.25 at once
    EXPECT_NEAR(o->GetLocalScale().x, 2.f * 1.125f, 1e-4f);
    Step(3, 0.25f); // t reaches 1: full factor
    EXPECT_NEAR(o->GetLocalScale().x, 3.f, 1e-4f);
    Step(1, 0.25f); // restarts from 0 before the step
    EXPECT_NEAR(o->GetLocalScale().x, 2.f * 1.125f, 1e-4f);
    Step(1, 0.25f);
    pulse->StopPulse();
    Step(2, 0.25f);
    EXPECT_NEAR(o->GetLocalScale().x, 2.5f, 1e-4f);
}

TEST_F(SmallEffectsTest, PulseOnEnableFollowsTheEnabledState)
{
    GameObject* o = Create("Icon");
    m_Scene.BeginBatch();
    auto* pulse = o->AddComponent<Pulse>();
    pulse->m_PulseOnEnable = true;
    pulse->m_PulseCurve = AnimationCurve::Linear(0, 1, 1, 1);
    pulse->m_PulseFactor = 2.f;
    // The fields are set before the batch ends because the pulse starts there: the scale below is
    // checked without a step.
    m_Scene.EndBatch();
    EXPECT_NEAR(o->GetLocalScale().x, 2.f, 1e-4f);
    o->SetActive(false);
    o->SetLocalScale(glm::vec3(1.f));
    Step(3);
    EXPECT_EQ(o->GetLocalScale().x, 1.f);
}
