/*
 * Builds the world the grind tests run in: it writes a rock node and its stone pieces as JSON
 * templates, then launches a scene with one astronaut and one rock. SetUp writes the content
 * before a test calls LaunchNode, which instantiates the rock from it and keeps pointers to its
 * components. HitsToNextStep then drives the node through GrindHit, and Pieces gathers what those
 * hits threw. The tests' expected times and distances rest on the template's numbers, such as the
 * respawn delay of 10 and the safe radius of 4.
 */
#include "production/GrindFixture.h"

#include "platform/content/Registry.h"

using namespace Engine;

REGISTER_COMPONENT(RecordingLook);

namespace
{
std::string NodeTemplate()
{
    std::string steps, children;
    for (int i = 0; i < c_NodeSteps; ++i)
    {
        const std::string name = "Step" + std::to_string(i);
        steps += std::string(i ? ", " : "") + R"({"m_Container": ")" + name + R"(", "m_Model": ")" + name +
                 R"(/Model", "m_HitCount": )" + std::to_string(c_NodeStepHits) + R"(, "m_Reward": )" +
                 std::to_string(i + 2) + R"(, "m_ReviveTransfosContainer": ")" + name +
                 R"(/Revived", "m_DeadTransfosContainer": ")" + name + R"(/Dead"})";
        // The model rests at scale 2 rather than 1, so a test can tell a pulse that returns to the
        // model's own scale from one that resets it to 1.
        children += R"(, {"name": ")" + name + R"(", "children": [{"name": "Model", "scale": 2},
            {"name": "Revived", "components": [{"type": "RecordingLook"}]},
            {"name": "Dead", "components": [{"type": "RecordingLook"}]}]})";
    }
    return R"({"name": "Rock", "components": [
        {"type": "Revivable"},
        {"type": "NavMeshObstacle", "m_Shape": "Cylinder", "m_Radius": 0.8},
        {"type": "GrindCurrency", "m_Revivable": "", "m_CurrencyData": "Currencies/Stone",
         "m_GrindHitFX": "FX/Burst", "m_Blocker": "", "m_RespawnSafeRadius": 4, "m_RespawnDelay": 10,
         "m_PulseDuration": 0.2, "m_PulseFactor": 1.5, "m_PulseCurve": [[0, 0], [0.5, 1], [1, 0]],
         "m_RewardJumpDuration": 0.5, "m_RewardWaitingDuration": 0.3, "m_RewardJumpRadiusRange": [1.5, 2.5],
         "m_RewardJumpHeight": 2, "m_RewardJumpCurve": [[0, 0], [0.5, 1], [1, 0]],
         "m_Steps": [)" +
           steps + R"(]}],
      "children": [{"name": "Trigger", "layer": "Grindable",
                    "components": [{"type": "SphereCollider", "m_IsTrigger": true, "m_Radius": 1.2}]})" +
           children + "]}";
}

} // namespace

void WriteGrindContent(const TempDir& _Content)
{
    _Content.Write("templates/Pieces/Stone.json", R"({"layer": "Currency", "components": [
        {"type": "SphereCollider", "m_IsTrigger": true, "m_Radius": 0.5},
        {"type": "Currency", "m_ModelTr": "Model", "m_Trigger": "", "m_CurrencyData": "Currencies/Stone"}],
      "children": [{"name": "Model"}]})");
    _Content.Write("templates/Nodes/Rock.json", NodeTemplate());
}

void GrindTest::SetUp()
{
    EconomyTest::SetUp();
    WriteGrindContent(m_Content);
}

void GrindTest::LaunchNode(bool _Revived, glm::vec3 _AstronautAt)
{
    Launch(
        [&]
        {
            m_Astronaut = Create("Astronaut");
            m_Astronaut->SetPosition(_AstronautAt);
            m_Astronaut->AddComponent<FakeAstronaut>();
            GameObject* node = Instantiate(Template("Nodes/Rock"));
            m_Node = node->GetComponent<GrindCurrency>();
            m_Revivable = node->GetComponent<Revivable>();
        });
    // Reviving waits until Launch has returned, since m_Revivable is filled inside the callback.
    if (_Revived)
        m_Revivable->Revive(true);
}

int GrindTest::HitsToNextStep(int _GrindCount)
{
    const int step = m_Node->GetStepIndex();
    int hits = 0;
    // A node that refuses hits never leaves its step; the cap ends the loop after 100 tries
    // instead of hanging the test.
    while (m_Node->GetStepIndex() == step && hits < 100)
    {
        ++hits;
        const bool done = m_Node->GrindHit(glm::vec3(1.f, 0.f, 0.f), _GrindCount);
        EXPECT_EQ(done, m_Node->GetStepIndex() != step);
    }
    return hits;
}

std::vector<Currency*> GrindTest::Pieces() const
{
    std::vector<Currency*> out;
    // Pieces already destroyed are left out, so a count holds only live ones.
    for (Currency* piece : m_Scene->FindObjectsOfType<Currency>())
        if (piece->GetGameObject()->IsAlive())
            out.push_back(piece);
    return out;
}
