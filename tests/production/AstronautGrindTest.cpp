// The real astronaut grinds a resource node with the game's pickaxe: the swing's hits take the node
// down step by step, the thrown pieces are picked up, and the tool goes away with the grinding.
#include "player/PlayerTestFixture.h"
#include "production/GrindFixture.h"

#include "bonus/RVBonusData.h"
#include "platform/render/scene/MaterialAsset.h"
#include "platform/render/scene/MeshRenderer.h"
#include "production/Tool_Cut.h"

#include <filesystem>
#include <fstream>

using namespace Engine;

namespace
{
std::string ReadSource(const std::string& _Relative)
{
    std::ifstream in(std::filesystem::path(AIRLANDS_SOURCE_DIR) / "content" / _Relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

class AstronautGrindTest : public PlayerTest
{
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        WriteGrindContent(m_Content);
        // The game's pickaxe, serving the stone of this test's content.
        for (const char* file :
             {"templates/Tools/Pickaxe.json", "assets/Materials/Tools/Handle.json",
              "assets/Materials/Tools/Head.json", "assets/Materials/Tools/HeadGolden.json"})
            m_Content.Write(file, ReadSource(file));
        m_Content.Write(
            "assets/Tools/Pickaxe.json",
            R"({"type": "ToolData", "m_ToolPrefab": "Tools/Pickaxe", "m_Currencies": ["Currencies/Stone"]})");
    }
    void GrindBonus(bool _Enabled)
    {
        RVBonusData data;
        data.m_BonusKey = "GrindTimed";
        m_Bonus->onBonusActivated.Invoke(&data, glm::vec3(0.f), _Enabled);
    }
    const std::shared_ptr<Material>& Head(const char* _Name) const
    {
        return Content::Load<MaterialAsset>(std::string("Materials/Tools/") + _Name)->GetMaterial();
    }
};

TEST_F(AstronautGrindTest, GrindsARevivedNodeDownWithThePickaxeAndPicksUpWhatItThrows)
{
    LaunchPlayer();
    Upgrade("Grinding", 1.f);
    GameObject* rock = Instantiate(Template("Nodes/Rock"), m_Spot->GetPosition() + glm::vec3(1.5f, 0.f, 0.f),
                                   glm::quat(1.f, 0.f, 0.f, 0.f));
    auto* node = rock->GetComponent<GrindCurrency>();
    rock->GetComponent<Revivable>()->Revive(true);
    std::vector<IGrindable*> yielded;
    Subscription s =
        m_Player->onGrindCurrency.Subscribe([&](IGrindable* _Node) { yielded.push_back(_Node); });

    StepFor(0.1f);
    ASSERT_EQ(m_Player->GetState(), Player::State::GRIND);
    const Ref<Tool_Cut> pickaxe = m_Player->m_RightHandTr->GetComponentInChildren<Tool_Cut>();
    ASSERT_TRUE(pickaxe);
    EXPECT_EQ(pickaxe->GetGameObject()->GetParent(), m_Player->m_RightHandTr.Get());
    const MeshRenderer* model = pickaxe->m_Renderers.at(0).m_Renderer.Get();
    EXPECT_EQ(model->GetSharedMaterials().at(1), Head("Head"));
    GrindBonus(true);
    EXPECT_EQ(model->GetSharedMaterials().at(1), Head("HeadGolden")) << "the held tool turns golden at once";
    GrindBonus(false);

    StepFor(1.f); // the first hit after 0.3 s, the next 0.5 s later
    EXPECT_TRUE(m_Animator->IsInState("Grind"));
    EXPECT_EQ(node->GetHitCount(), 2);

    // Three steps of five hits each with a grind count of 1.
    StepFor(6.5f);
    EXPECT_EQ(node->GetStepIndex(), c_NodeSteps - 1);
    EXPECT_EQ(yielded, std::vector<IGrindable*>(3, node));
    EXPECT_EQ(m_Player->GetState(), Player::State::IDLE);
    EXPECT_FALSE(pickaxe) << "leaving the grinding puts the tool away";

    // One may already have landed at its feet once it could be taken.
    std::vector<Currency*> pieces;
    for (Currency* piece : FindObjectsOfType<Currency>())
        if (!piece->IsPassive() && !piece->IsCollected())
            pieces.push_back(piece);
    const int carried = m_Player->GetCurrencyCount(Stone());
    ASSERT_EQ(int(pieces.size()) + carried, 2 + 3 + 4);
    ASSERT_FALSE(pieces.empty());
    Teleport(pieces.front()->GetGameObject()->GetPosition());
    StepFor(0.2f);
    EXPECT_EQ(m_Player->GetCurrencyCount(Stone()), carried + 1);
}
