// The ground's bubbles as its shaders read them (registered, grown, moved, at most its capacity),
// the circles it follows by itself, and the breathing dome of a bubble.
#include "RevivalFixture.h"

#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/render/scene/MeshRenderer.h"
#include "revival/Bubble.h"
#include "revival/Ground.h"

#include <cmath>

using namespace Engine;

namespace
{
// The ground is wired by hand to one renderer, and the tests read the shader values back from that
// renderer's material in slot 0. Each registered bubble also gets a dome as a child of the ground,
// so one call can be checked on both sides: in the shader arrays and in the scene.
class GroundTest : public RevivalTest
{
protected:
    Ground* m_Ground = nullptr;
    MeshRenderer* m_Renderer = nullptr;

    void SetUp() override
    {
        RevivalTest::SetUp();
        // The domes come from the project's own content, so the root has to be set before
        // LoadTemplate runs below. TearDown resets it so that the next test does not inherit it.
        Content::SetRoot(std::filesystem::path(AIRLANDS_SOURCE_DIR) / "content");
        GameObject* o = Create("Ground");
        m_Renderer = o->AddComponent<MeshRenderer>();
        m_Renderer->SetSharedMaterial(0, std::make_shared<Material>("Ground"));
        m_Ground = o->AddComponent<Ground>();
        m_Ground->m_Renderers = {m_Renderer};
        m_Ground->m_BubblePrefab = {Content::LoadTemplate("Oxygen/Bubble")};
    }
    void TearDown() override { Content::Reset(); }

    Material& Shader() { return *m_Renderer->GetMaterial(0); }
    // The dome of bubble _Index, the ground's children being its domes in order.
    Bubble* Dome(size_t _Index)
    {
        // The index is the one RegisterBubble returned. at() throws when there are fewer domes, so
        // a missing one fails the test instead of reading past the end.
        return m_Ground->GetGameObject()->GetChildren().at(_Index)->GetComponent<Bubble>();
    }
};

TEST_F(GroundTest, RegisteredAndGrownBubblesReachTheShaderArrays)
{
    EXPECT_EQ(m_Ground->RegisterBubble({2, 0, 3}, 4.f), 0);
    EXPECT_EQ(m_Ground->RegisterBubble({-5, 0, 1}, 2.f), 1);
    EXPECT_EQ(Shader().GetInt("_BubbleCount"), 2);
    std::vector<glm::vec4> positions = Shader().GetVectorArray("_BubblePos");
    std::vector<float> radii = Shader().GetFloatArray("_BubbleRad");
    ASSERT_EQ(positions.size(), size_t(Ground::c_MaxBubbleCount)); // the shader's whole array
    ASSERT_EQ(radii.size(), size_t(Ground::c_MaxBubbleCount));
    // The shader takes four components per position; the fourth is padding and stays 0.
    EXPECT_EQ(positions[1], glm::vec4(-5, 0, 1, 0));
    EXPECT_FLOAT_EQ(radii[0], 4.f);

    Bubble* dome = Dome(0);
    ASSERT_NE(dome, nullptr);
    EXPECT_EQ(dome->GetGameObject()->GetPosition(), glm::vec3(2, 0, 3));
    EXPECT_EQ(dome->GetGameObject()->GetLocalScale(), glm::vec3(4.f));
    EXPECT_FLOAT_EQ(dome->m_Radius, 4.f);

    m_Ground->SetBubbleRadius(0, 6.f);
    m_Ground->SetBubblePosition(1, {-6, 0, 1});
    // Indexes 2 and -1 lie just outside the registered 0 and 1. Both calls must leave everything
    // as it was: slot 2 still reads 0 and the count stays at 2.
    m_Ground->SetBubbleRadius(2, 9.f); // never registered
    m_Ground->SetBubbleRadius(-1, 9.f);
    EXPECT_FLOAT_EQ(Shader().GetFloatArray("_BubbleRad")[0], 6.f);
    EXPECT_FLOAT_EQ(Shader().GetFloatArray("_BubbleRad")[2], 0.f);
    EXPECT_EQ(Shader().GetVectorArray("_BubblePos")[1], glm::vec4(-6, 0, 1, 0));
    EXPECT_EQ(Shader().GetInt("_BubbleCount"), 2);
    EXPECT_EQ(dome->GetGameObject()->GetLocalScale(), glm::vec3(6.f));
    EXPECT_FLOAT_EQ(dome->m_Radius, 6.f);
    EXPECT_EQ(Dome(1)->GetGameObject()->GetPosition(), glm::vec3(-6, 0, 1));
}

TEST_F(GroundTest, RefusesBubblesPastItsCapacityWithOneWarning)
{
    for (int i = 0; i < Ground::c_MaxBubbleCount; ++i)
        ASSERT_EQ(m_Ground->RegisterBubble({float(i), 0, 0}, 1.f), i);
    // The capture starts once the ground is full, so it counts just the warnings of the two
    // refused calls. The second is refused as well, but without a second warning.
    Log::Capture log;
    EXPECT_EQ(m_Ground->RegisterBubble({20, 0, 0}, 1.f), -1);
    EXPECT_EQ(m_Ground->RegisterBubble({21, 0, 0}, 1.f), -1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(m_Ground->GetBubbleCount(), Ground::c_MaxBubbleCount);
    EXPECT_EQ(Shader().GetInt("_BubbleCount"), Ground::c_MaxBubbleCount);
    EXPECT_EQ(m_Ground->GetGameObject()->GetChildren().size(), size_t(Ground::c_MaxBubbleCount));
}

TEST_F(GroundTest, FollowsTheSpotsCirclesButNotThePlayersNorTheWorkers)
{
    Circle* spot = AddCircle({3, 0, 4}, 2.f);
    // Three circles exist at the first step, yet the count must be 1: neither the player's circle
    // nor the worker's, marked by the second flag of Init, takes up a slot.
    AddCircle({0, 0, 0}, 1.f, true);
    Engine::GameObject* worker = Create("Worker");
    worker->AddComponent<Circle>()->Init(false, true);
    Step();
    ASSERT_EQ(m_Ground->GetBubbleCount(), 1);
    EXPECT_FLOAT_EQ(m_Ground->GetBubbleRadius(0), 2.f);

    // A spot's circle grows and slides while the bubble inflates; the ground keeps up.
    spot->SetRadius(5.f);
    spot->GetGameObject()->SetPosition({4, 0, 4});
    Step();
    EXPECT_FLOAT_EQ(Shader().GetFloatArray("_BubbleRad")[0], 5.f);
    EXPECT_EQ(Shader().GetVectorArray("_BubblePos")[0], glm::vec4(4, 0, 4, 0));

    m_Scene.Destroy(spot->GetGameObject()); // a circle gone leaves dead ground
    Step(2);
    // The slot is kept with a radius of 0 and the count does not drop, so the indexes of other
    // bubbles would not shift.
    EXPECT_FLOAT_EQ(Shader().GetFloatArray("_BubbleRad")[0], 0.f);
    EXPECT_EQ(m_Ground->GetBubbleCount(), 1);
}

TEST_F(GroundTest, ADomeBreathesBetweenItsThresholdsWithGameTime)
{
    m_Ground->RegisterBubble({0, 0, 0}, 3.f);
    Bubble* dome = Dome(0);
    Material& hole = *dome->m_HoleRenderer->GetMaterial(0);
    // Both start beyond the reach of a threshold, so the first frame replaces them.
    float lowest = 1e9f, highest = -1e9f;
    // One full turn of the sine, in seconds. The loop covers it at 60 steps a second, plus two
    // frames to make up for the truncation: a speed of 2 gives 3.14 s, so 188 + 2 = 190 frames.
    const float period = 2.f * 3.14159265f / dome->m_YSpeed;
    for (int frame = 0; frame < int(period * 60.f) + 2; ++frame)
    {
        Step();
        // Maps the sine from -1..1 to 0..1: a sine of 0 gives 0.5, halfway between the two ends of
        // m_YRange.
        const float swing = (std::sin(float(Time::Now()) * dome->m_YSpeed) + 1.f) * 0.5f;
        const float threshold = hole.GetFloat("_YThreshold");
        EXPECT_NEAR(threshold, dome->m_YRange.x + (dome->m_YRange.y - dome->m_YRange.x) * swing, 1e-4f);
        lowest = std::min(lowest, threshold);
        highest = std::max(highest, threshold);
    }
    // The tolerance is wider than the one in the loop because a frame may fall slightly beside the
    // peak of the sine.
    EXPECT_NEAR(lowest, dome->m_YRange.x, 1e-3f);
    EXPECT_NEAR(highest, dome->m_YRange.y, 1e-3f);
    EXPECT_FLOAT_EQ(hole.GetFloat("_Radius"), 3.f);
}
} // namespace
