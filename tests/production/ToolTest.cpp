// Tools: the swing's rhythm of hits on the grinder's animation cycle, golden materials, the registry
// loaded from assets/Tools, and the authored values that content loading refuses.
#include "economy/EconomyFixture.h"

#include "platform/content/Registry.h"
#include "platform/render/scene/MaterialAsset.h"
#include "platform/render/scene/MeshRenderer.h"
#include "production/ToolData.h"
#include "production/ToolManager.h"
#include "production/Tool_Cut.h"

using namespace Engine;

namespace
{
// Records what a tool asks: the animation times shown, and each hit with the time last shown.
struct FakeGrinder : Component, IGrinder
{
    std::string m_State;
    std::vector<float> m_Shown;
    std::vector<std::pair<double, float>> m_Hits; // (game time, percent shown at the hit)

    // A hit that arrives before any animation time was shown is stored with -1, which matches no
    // listed moment and so fails the comparison in the swing test.
    void GrindHit() override { m_Hits.emplace_back(Time::Now(), m_Shown.empty() ? -1.f : m_Shown.back()); }
    void PlayAnimState(const std::string& _StateName, float _Percent) override
    {
        m_State = _StateName;
        // Each time is kept, not just the last one, so a test can check the range of the whole
        // cycle and that it wraps.
        m_Shown.push_back(_Percent);
    }
};

// Handle, Head and Gold are all written with this same text; only their file names tell them
// apart.
const char* c_Material = R"({"type": "MaterialAsset", "m_Shader": "Lit", "m_Colour": "#ffffff"})";
} // namespace

class ToolTest : public EconomyTest
{
protected:
    void SetUp() override
    {
        EconomyTest::SetUp();
        for (const char* name : {"Handle", "Head", "Gold"})
            m_Content.Write(std::string("assets/Materials/") + name + ".json", c_Material);
        m_Content.Write("templates/Tools/Pick.json", R"({"components": [{"type": "Tool"}]})");
        Launch();
    }
    static const MaterialAsset* Material(const std::string& _Name)
    {
        return Content::Load<MaterialAsset>("Materials/" + _Name);
    }
};

TEST_F(ToolTest, ASwingLandsAHitEveryPeriodAtEachListedMoment)
{
    // Expected hits for one list of moments. With moments 0.25 and 0.75 and a period of 0.5 s, the
    // lead-in lasts 0.25 × 0.5 = 0.125 s, and the later hits follow at 0.625, 1.125 and 1.625 s,
    // taking the two moments in turn. So the period is the time between hits, not the length of
    // the whole animation cycle.
    struct Case
    {
        std::vector<float> m_Percents;
        std::vector<double> m_HitTimes;
        std::vector<float> m_ShownAtHits;
    };
    // A period of 0.5 s; the lead-in is the first moment's share of it.
    const Case cases[] = {
        {{0.5f}, {0.25, 0.75, 1.25, 1.75}, {0.5f, 0.5f, 0.5f, 0.5f}}, // one moment still loops
        {{0.25f, 0.75f}, {0.125, 0.625, 1.125, 1.625}, {0.25f, 0.75f, 0.25f, 0.75f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Percents.size());
        Launch();
        auto* grinder = Add<FakeGrinder>("Grinder");
        auto* tool = Add<Tool_Cut>("Tool");
        tool->m_GrindFrequency = 0.5f;
        tool->m_PlayerStateHitPercents = c.m_Percents;
        // The expected times count from Play, so the game time at that moment is subtracted from
        // each recorded hit.
        const double start = Time::Now();
        tool->Play(grinder);
        // About 1.9 s of frames: enough for the fourth hit, at 1.75 or 1.625 s, and short of the
        // fifth, at 2.25 or 2.125 s.
        Step(int(1.9f * 60.f), 1.f / 60.f);

        // Must stop the test on a mismatch, because the loop below indexes m_Hits by the expected
        // count.
        ASSERT_EQ(grinder->m_Hits.size(), c.m_HitTimes.size());
        for (size_t i = 0; i < c.m_HitTimes.size(); ++i)
        {
            // The lead-in ends on a frame; after it every period is exact.
            EXPECT_NEAR(grinder->m_Hits[i].first - start, c.m_HitTimes[i], 2.5 / 60.0) << i;
            // The first hit has no earlier one to measure from. Rounding the lead-in to a frame
            // shifts all hits alike and cancels out in the difference, hence a tolerance of 1e-4
            // here against 2.5 frames above.
            if (i > 0)
            {
                EXPECT_NEAR(grinder->m_Hits[i].first - grinder->m_Hits[i - 1].first, 0.5, 1e-4) << i;
            }
            // Holds only if the tool shows the pose of the listed moment before it calls GrindHit
            // in that frame.
            EXPECT_NEAR(grinder->m_Hits[i].second, c.m_ShownAtHits[i], 1e-5f) << i;
        }
        EXPECT_EQ(grinder->m_State, "Grind");
        for (float shown : grinder->m_Shown)
        {
            EXPECT_GE(shown, 0.f);
            EXPECT_LT(shown, 1.f);
        }
        // The cycle wraps past its end back to the first moment.
        EXPECT_TRUE(std::any_of(grinder->m_Shown.begin(), grinder->m_Shown.end(),
                                [&](float _P) { return _P < c.m_Percents.front() - 0.05f; }));

        tool->Stop();
        EXPECT_FALSE(tool->IsPlaying());
        // One more second would bring two further hits if the swing still ran.
        Step(60, 1.f / 60.f);
        EXPECT_EQ(grinder->m_Hits.size(), c.m_HitTimes.size()) << "no hit after Stop";
    }
}

TEST_F(ToolTest, DestroyingAPlayingToolStopsItsSwing)
{
    auto* grinder = Add<FakeGrinder>("Grinder");
    auto* tool = Add<Tool_Cut>("Tool");
    tool->Play(grinder);
    Step(20, 1.f / 60.f);
    ASSERT_EQ(grinder->m_Hits.size(), 1u);
    // The grinder sits on an object of its own, so it outlives the tool and its hit list can still
    // be read. The next 120 frames, 2 s, would show any swing that went on without the tool.
    Destroy(tool->GetGameObject());
    Step(120, 1.f / 60.f);
    EXPECT_EQ(grinder->m_Hits.size(), 1u);
}

TEST_F(ToolTest, GoldenSwapsOnlyTheNamedMaterialSlot)
{
    GameObject* object = Create("Pick");
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterials({Material("Handle")->GetMaterial(), Material("Head")->GetMaterial()});
    auto* tool = object->AddComponent<Tool>();
    // The entry gives the renderer, the material slot, the normal material and the golden one.
    // Slot 1 holds Head, so Handle in slot 0 has to come through both swaps unchanged.
    tool->m_Renderers = {{renderer, 1, Material("Head"), Material("Gold")}};

    tool->SetGolden(true);
    EXPECT_EQ(renderer->GetSharedMaterials(),
              (std::vector{Material("Handle")->GetMaterial(), Material("Gold")->GetMaterial()}));
    tool->SetGolden(false);
    EXPECT_EQ(renderer->GetSharedMaterials(),
              (std::vector{Material("Handle")->GetMaterial(), Material("Head")->GetMaterial()}));
}

TEST_F(ToolTest, TheRegistryLoadsTheToolsFolderInNameOrder)
{
    // Without the folder there is nothing to grind with, and no failure.
    EXPECT_TRUE(Add<ToolManager>("Empty")->m_Tools.empty());

    // B_Pick is written before A_Drill, so the order of creation is the reverse of name order.
    // Both list Crystal, which shows which of them wins; Stone is listed by B_Pick alone and Fuel
    // by neither.
    m_Content.Write("assets/Tools/B_Pick.json", R"({"type": "ToolData", "m_ToolPrefab": "Tools/Pick",
        "m_Currencies": ["Currencies/Stone", "Currencies/Crystal"]})");
    m_Content.Write("assets/Tools/A_Drill.json", R"({"type": "ToolData", "m_ToolPrefab": "Tools/Pick",
        "m_Currencies": ["Currencies/Crystal"]})");
    Launch();
    auto* tools = Add<ToolManager>("ToolManager");
    ASSERT_EQ(tools->m_Tools.size(), 2u);
    EXPECT_EQ(tools->GetTool(Crystal())->GetName(), "A_Drill") << "the first in name order wins";
    EXPECT_EQ(tools->GetTool(Stone())->GetName(), "B_Pick");
    EXPECT_EQ(tools->GetTool(Fuel()), nullptr);
}

TEST_F(ToolTest, ContentRefusesToolsAndNodesThatCouldNotWork)
{
    // Both prefixes stop in the middle of a JSON object; each case that uses one appends its own
    // last fields and the closing brackets.
    const std::string node = R"({"components": [{"type": "Revivable"}, {"type": "GrindCurrency",
        "m_Revivable": "", "m_CurrencyData": "Currencies/Stone", )";
    const std::string renderer =
        R"({"components": [{"type": "MeshRenderer", "m_Materials": ["Materials/Head"]},
        {"type": "Tool", "m_Renderers": [{"m_Renderer": "", "m_NormalMat": "Materials/Head",
         "m_GoldenMat": "Materials/Gold", )";
    struct Case
    {
        std::string m_Template;
        const char* m_Problem;
    };
    // Each case breaks one rule and names the field to blame. The radius range [3, 1] has its
    // minimum above its maximum. In [0.7, 0.2] the second moment is below the first, so index 1 is
    // reported, while a moment of 1 lies outside the cycle, which runs from 0 up to but not
    // including 1. The renderer has a single material, so slot 0 is the only valid index.
    const Case cases[] = {
        {node + R"("m_Steps": [{}]}]})", "m_Steps: a node needs at least two steps"},
        {node + R"("m_Steps": [{}, {}], "m_RewardJumpRadiusRange": [3, 1]}]})", "m_RewardJumpRadiusRange"},
        {R"({"components": [{"type": "GrindCurrency", "m_CurrencyData": "Currencies/Stone", "m_Steps": [{}, {}]}]})",
         "m_Revivable"},
        {R"({"components": [{"type": "Tool_Cut", "m_GrindFrequency": 0}]})", "m_GrindFrequency"},
        {R"({"components": [{"type": "Tool_Cut", "m_PlayerStateHitPercents": []}]})",
         "m_PlayerStateHitPercents"},
        {R"({"components": [{"type": "Tool_Cut", "m_PlayerStateHitPercents": [0.7, 0.2]}]})",
         "m_PlayerStateHitPercents[1]"},
        {R"({"components": [{"type": "Tool_Cut", "m_PlayerStateHitPercents": [1]}]})",
         "m_PlayerStateHitPercents[0]"},
        {renderer + R"("m_MatIndex": 1}]}]})", "m_MatIndex: 1 is not a material slot"},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Template);
        // Each case gets its own path, T0, T1 and so on, so no case can be answered with a
        // template loaded for an earlier one.
        const std::string path = "Broken/T" + std::to_string(index++);
        m_Content.Write("templates/" + path + ".json", c.m_Template);
        try
        {
            Content::LoadTemplate(path);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        }
        catch (const ContentError& _E)
        {
            // The problem may stand anywhere in the message; the text around it is not checked.
            EXPECT_NE(std::string(_E.what()).find(c.m_Problem), std::string::npos) << _E.what();
        }
    }

    m_Content.Write("assets/Tools/NoHand.json",
                    R"({"type": "ToolData", "m_Currencies": ["Currencies/Stone"]})");
    // EXPECT_THROW checks only the type of the exception, so the inner catch inspects the message
    // first and then rethrows. Without the rethrow the outer check would see no exception and
    // fail.
    EXPECT_THROW(
        {
            try
            {
                Content::Load<ToolData>("Tools/NoHand");
            }
            catch (const ContentError& _E)
            {
                EXPECT_NE(std::string(_E.what()).find("m_ToolPrefab"), std::string::npos) << _E.what();
                throw;
            }
        },
        ContentError);
}

// The game's own tools: every currency a level grinds has one, held and swung.
TEST(ToolContentTest, EveryLevelCurrencyButMoneyHasASwingingTool)
{
    Content::SetRoot(std::filesystem::path(AIRLANDS_SOURCE_DIR) / "content");
    Scene scene;
    ToolManager* tools = scene.CreateObject("ToolManager")->AddComponent<ToolManager>();
    // With an empty registry the loop would only report each currency in turn; stopping here names
    // the real cause.
    ASSERT_FALSE(tools->m_Tools.empty());
    for (const CurrencyData* currency : Content::LoadFolder<CurrencyData>("Currencies"))
    {
        SCOPED_TRACE(currency->GetPath());
        const ToolData* tool = tools->GetTool(currency);
        // Money is expected to have no tool at all, so a tool that lists it fails the test too.
        if (currency->m_SaveKey == "Money")
        {
            EXPECT_EQ(tool, nullptr);
            continue;
        }
        ASSERT_NE(tool, nullptr);
        GameObject* held = Instantiate(tool->m_ToolPrefab);
        // The held prefab must carry a Tool_Cut, as a plain Tool would be found in the registry
        // but could not swing.
        const auto* swing = held->GetComponent<Tool_Cut>();
        ASSERT_NE(swing, nullptr);
        EXPECT_FALSE(swing->m_Renderers.empty()) << "it turns golden";
    }
    Content::Reset();
}
