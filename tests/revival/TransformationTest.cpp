/*
 * Plays and stops the look transformations on small hand-built scenes and reads the result from
 * the objects, renderers, materials and animators they target. Add puts a transformation on the
 * container m_Look, while its targets are separate objects, so a test can switch the container off
 * without touching what is drawn. Timed looks advance with Step, and some tests call Awake by hand
 * once the fields it reads are set. Immediate and animated plays, early stops and settings that a
 * renderer cannot honour are covered.
 */
#include "SceneFixture.h"
#include "TempDir.h"

#include "platform/anim/Animator.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/render/scene/MaterialAsset.h"
#include "platform/render/scene/MeshRenderer.h"
#include "revival/Transformation_Anim.h"
#include "revival/Transformation_Materials.h"
#include "revival/Transformation_Objects.h"

using namespace Engine;

namespace
{
const glm::vec4 c_Grey{0.5f, 0.5f, 0.5f, 1.f};
const glm::vec4 c_Green{0.f, 1.f, 0.f, 1.f};

class TransformationTest : public SceneTest
{
protected:
    GameObject* m_Look = nullptr; // the container the transformations sit on
    void SetUp() override { m_Look = Create("Revived"); }

    template <class T> T* Add() { return m_Look->AddComponent<T>(); }

    // A renderer of one quad with one blend shape, drawing _Slots shared materials.
    MeshRenderer* AddRenderer(const std::string& _Name, int _Slots = 1,
                              std::shared_ptr<Material> _Shared = std::make_shared<Material>())
    {
        GameObject* o = Create(_Name);
        auto mesh = std::make_shared<Mesh>();
        mesh->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
        mesh->SetIndices({0, 1, 2, 0, 2, 3});
        mesh->AddBlendShape("Open", std::vector<glm::vec3>(4, {0, 1, 0}));
        o->AddComponent<MeshFilter>()->SetMesh(mesh);
        auto* renderer = o->AddComponent<MeshRenderer>();
        // The same pointer fills each slot. The default _Shared is made anew at each call, so two
        // renderers have a material in common only when a test passes one in.
        renderer->SetSharedMaterials(std::vector<std::shared_ptr<Material>>(size_t(_Slots), _Shared));
        return renderer;
    }
};
} // namespace

// --- Objects -----------------------------------------------------------------------------------

TEST_F(TransformationTest, EnableAndDisableSwitchTheirObjectsAndStopChangesNothing)
{
    GameObject* crown = Create("Crown");
    GameObject* stalk = Create("Stalk");
    // Each object starts in the state opposite to the expected one, so both looks have to act for
    // the test to pass.
    crown->SetActive(false);
    auto* enable = Add<Transformation_EnableObjects>();
    // The null entry checks that Play gets past an empty place in the list.
    enable->m_NewObjects = {crown, nullptr};
    auto* disable = Add<Transformation_DisableObjects>();
    disable->m_Objects = {stalk};
    enable->Play(false);
    disable->Play(false);
    enable->Stop();
    disable->Stop();
    EXPECT_TRUE(crown->IsActiveSelf());
    EXPECT_FALSE(stalk->IsActiveSelf());
}

TEST_F(TransformationTest, ScaleImmediateKeepsObjectsOnAnimatedSwitchesThemOffAtTheEnd)
{
    struct Case
    {
        const char* name;
        bool immediate, alwaysImmediate;
        bool activeAfter;
    } cases[] = {
        {"immediate", true, false, true},
        {"animated", false, false, false},
        {"always immediate", false, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* rock = Create("Rock");
        auto* scale = Add<Transformation_Scale>();
        scale->m_Transforms = {rock};
        scale->m_ToScale = glm::vec3(0.f);
        scale->m_Duration = 0.5f;
        // Set in all three cases, yet only the animated run may switch the rock off. Both ways of
        // playing at once leave it active at scale 0.
        scale->m_DisableAtEnd = true;
        scale->m_AlwaysImmediate = c.alwaysImmediate;
        scale->Play(c.immediate);
        if (!c.immediate && !c.alwaysImmediate)
        {
            // The rock starts at scale 1 and has 0.5 s to reach 0, so one frame leaves it near 1.
            // A 0 here would mean that the animated play had jumped to its end.
            EXPECT_GT(rock->GetLocalScale().x, 0.5f); // the first step ran at once
        }
        // 40 frames are about 0.67 s, past the end of the 0.5 s run.
        Step(40);
        EXPECT_EQ(rock->GetLocalScale(), glm::vec3(0.f));
        EXPECT_EQ(rock->IsActiveSelf(), c.activeAfter);
    }
}

// A sequence cannot run on an inactive object: the look shows its end at once instead of nothing.
TEST_F(TransformationTest, ALookOnAnInactiveContainerStillShowsItsEnd)
{
    GameObject* tree = Create("Tree");
    MeshRenderer* leaves = AddRenderer("Leaves");
    auto* scale = Add<Transformation_Scale>();
    scale->m_Transforms = {tree};
    scale->m_ToScale = glm::vec3(2.f);
    auto* colour = Add<Transformation_Color>();
    colour->m_Renderers = {leaves};
    colour->m_ColorSets = {{"_Color", c_Green, {}}};
    // Switched off before the plays, and no Step follows them: both targets must be reached by the
    // time Play returns.
    m_Look->SetActive(false);
    scale->Play(false);
    colour->Play(false);
    EXPECT_EQ(tree->GetLocalScale(), glm::vec3(2.f));
    EXPECT_EQ(leaves->GetMaterial(0)->GetColour("_Color"), c_Green);
}

TEST_F(TransformationTest, ScaleAndBlendShapeStopHalfWayAndAPlayLaterSetsTheTarget)
{
    GameObject* tree = Create("Tree");
    auto* scale = Add<Transformation_Scale>();
    scale->m_Transforms = {tree};
    // With m_HasOld the run starts from m_OldScale and not from the tree's own scale of 1. Half
    // way from 0 to 2 is 1, where a start from 1 would give 1.5.
    scale->m_HasOld = true;
    scale->m_OldScale = glm::vec3(0.f);
    scale->m_ToScale = glm::vec3(2.f);
    scale->m_Duration = 1.f;
    MeshRenderer* leaves = AddRenderer("Leaves");
    auto* shape = Add<Transformation_BlendShape>();
    shape->m_SMRenderers = {leaves};
    shape->m_BlendShapeValue = 1.f;
    shape->m_Duration = 1.f;

    Step(); // a frame of 1/60 s, the time of the first step
    scale->Play(false);
    shape->Play(false);
    Step(29, 1.f / 60.f); // 30 steps of 1/60: t = 0.5
    scale->Stop();
    shape->Stop();
    // A further second in which nothing may move: runs that were still alive would reach 2 and 1
    // here.
    Step(60);
    EXPECT_NEAR(tree->GetLocalScale().x, 1.f, 1e-4f);
    EXPECT_NEAR(leaves->GetBlendShapeWeight(0), 0.5f, 1e-4f);

    // Playing at once after a stop ignores the half-way values and sets the targets within the
    // call.
    scale->Play(true);
    shape->Play(true);
    EXPECT_EQ(tree->GetLocalScale(), glm::vec3(2.f));
    EXPECT_EQ(leaves->GetBlendShapeWeight(0), 1.f);
}

TEST_F(TransformationTest, SwapModelHidesTheNewModelUntilPlayedAndStartsItsAnimation)
{
    TempDir content;
    Content::SetRoot(content.Path());
    // The controller lists no transitions, so its state changes only when code asks for it, and a
    // trigger that is set stays visible to the checks below.
    content.Write("assets/Anim/Door.json", R"({"type": "AnimatorController", "m_DefaultState": "Closed",
        "m_Parameters": [{"m_Name": "Open", "m_Type": "Trigger"}, {"m_Name": "Opened", "m_Type": "Trigger"}],
        "m_States": [{"m_Name": "Closed"}, {"m_Name": "Opening", "m_Loop": false}]})");
    struct Case
    {
        bool keepOld, immediate;
        // An immediate play shows the end of the animation, frozen: normalized time 1 at speed 0.
        // An animated one starts at time 0 and runs at speed 1.
        float time, speed;
    } cases[] = {{false, true, 1.f, 0.f}, {true, false, 0.f, 1.f}};
    for (const Case& c : cases)
    {
        GameObject* broken = Create("Broken");
        GameObject* fixed = Create("Fixed");
        auto* animator = fixed->AddComponent<Animator>();
        animator->m_Controller = Content::Load<AnimatorController>("Anim/Door");
        auto* swap = Add<Transformation_SwapModel>();
        swap->m_OldModel = broken;
        swap->m_NewModel = fixed;
        swap->m_NewModelAnims = {animator};
        swap->m_NewModelStateName = "Opening";
        swap->m_KeepOld = c.keepOld;
        swap->Awake(); // as content would: the fields are set before it wakes
        EXPECT_FALSE(fixed->IsActiveSelf());
        swap->Play(c.immediate);
        EXPECT_EQ(broken->IsActiveSelf(), c.keepOld);
        EXPECT_TRUE(fixed->IsActiveSelf());
        EXPECT_TRUE(animator->IsInState("Opening"));
        EXPECT_EQ(animator->GetNormalizedTime(), c.time);
        EXPECT_EQ(animator->GetSpeed(), c.speed);
    }

    auto* trigger = Add<Transformation_PlayAnimTrigger>();
    GameObject* door = Create("Door");
    auto* animator = door->AddComponent<Animator>();
    animator->m_Controller = Content::Load<AnimatorController>("Anim/Door");
    trigger->m_Animators = {animator};
    trigger->m_TransitionTrigger = "Open";
    trigger->m_EndTrigger = "Opened";
    // An immediate play sets m_EndTrigger only and leaves m_TransitionTrigger alone.
    trigger->Play(true);
    EXPECT_TRUE(animator->IsTriggerSet("Opened"));
    EXPECT_FALSE(animator->IsTriggerSet("Open"));
    // The content root is static state and its temporary directory ends with this test, so it must
    // not stay set for the next one.
    Content::Reset();
}

// --- Materials ---------------------------------------------------------------------------------

TEST_F(TransformationTest, ColourAnimatesFromTheColoursOfItsFirstPlayOnTheRenderersOwnCopy)
{
    auto shared = std::make_shared<Material>();
    shared->SetColour("_Color", c_Grey);
    MeshRenderer* a = AddRenderer("A", 1, shared);
    MeshRenderer* b = AddRenderer("B", 1, shared);
    auto* colour = Add<Transformation_Color>();
    colour->m_Renderers = {a, b};
    colour->m_ColorSets = {{"_Color", c_Green, {}}};
    colour->m_AnimDuration = 1.f;

    colour->Play(true);
    EXPECT_EQ(a->GetMaterial(0)->GetColour("_Color"), c_Green);
    EXPECT_EQ(shared->GetColour("_Color"), c_Grey); // the authored material stays
    // The first play stored one start colour for each renderer, hence two. Later plays start from
    // this list, not from what the material shows.
    ASSERT_EQ(colour->m_ColorSets[0].m_FromColors.size(), 2u);

    a->GetMaterial(0)->SetColour("_Color", glm::vec4(1.f, 0.f, 0.f, 1.f));
    colour->Play(false); // from grey again, not from the red it shows now
    const glm::vec4 first = a->GetMaterial(0)->GetColour("_Color");
    // One frame of 1/60 s moves red by 0.5 / 60, about 0.008, so 0.02 leaves room for the first
    // step. A fade starting from the red set above would read close to 1.
    EXPECT_NEAR(first.r, 0.5f, 0.02f);
    EXPECT_NEAR(first.g, 0.5f, 0.02f);
    // 70 frames outlast the 60 of the 1 s fade, so both renderers must show the exact target.
    Step(70);
    EXPECT_EQ(a->GetMaterial(0)->GetColour("_Color"), c_Green);
    EXPECT_EQ(b->GetMaterial(0)->GetColour("_Color"), c_Green);
}

TEST_F(TransformationTest, AStoppedLookNoLongerFightsTheLookThatFollows)
{
    // Revived then dead again before the revived colour fade ended: the dead colour must stay.
    MeshRenderer* rock = AddRenderer("Rock");
    rock->GetMaterial(0)->SetColour("_Color", c_Grey);
    GameObject* dead = Create("Dead");
    auto* toGreen = Add<Transformation_Color>();
    toGreen->m_Renderers = {rock};
    toGreen->m_ColorSets = {{"_Color", c_Green, {}}};
    toGreen->m_AnimDuration = 1.f;
    auto* toGrey = dead->AddComponent<Transformation_Color>();
    toGrey->m_Renderers = {rock};
    toGrey->m_ColorSets = {{"_Color", c_Grey, {}}};
    toGrey->m_AnimDuration = 0.2f;

    toGreen->Play(false);
    Step(10);
    // The order matters: the grey fade takes 12 frames and the green one 60. Left running, the
    // green fade would go on writing long after the grey one had finished, and its colour would
    // win.
    toGreen->Stop();
    toGrey->Play(false);
    Step(90);
    EXPECT_EQ(rock->GetMaterial(0)->GetColour("_Color"), c_Grey);
}

TEST_F(TransformationTest, CutoffAndParameterStartAtTheirOldValuesAndReachTheNewOnes)
{
    MeshRenderer* ground = AddRenderer("Ground", 2);
    auto* cutoff = Add<Transformation_ColorCutoff>();
    cutoff->m_Renderers = {ground};
    cutoff->m_AnimDuration = 0.5f;
    cutoff->m_AnimCurve = AnimationCurve({{0.f, 0.f, 4.f, 4.f}, {1.f, 1.f, -2.f, -2.f}}); // overshoots
    auto* parameter = Add<Transformation_ShaderParameter>();
    parameter->m_Renderers = {ground};
    parameter->m_MaterialIndex = 1;
    parameter->m_ParameterName = "_Wet";
    parameter->m_OldValue = 0.25f;
    parameter->m_NewValue = 0.75f;
    // Awake writes the start values, 0 for the cutoff and m_OldValue for the parameter, so the
    // materials hold them before any play.
    cutoff->Awake();
    parameter->Awake();
    EXPECT_EQ(ground->GetMaterial(0)->GetFloat("_ColorCutoff"), 0.f);
    EXPECT_EQ(ground->GetMaterial(1)->GetFloat("_Wet"), 0.25f);
    // Both slots were given the same material, so a _Wet found in slot 1 alone shows that each
    // slot has its own copy.
    EXPECT_FALSE(ground->GetMaterial(0)->HasParam("_Wet"));

    cutoff->Play(false);
    parameter->Play(false);
    // No Step has passed: the parameter takes its new value inside Play, even when the play is not
    // immediate.
    EXPECT_EQ(ground->GetMaterial(1)->GetFloat("_Wet"), 0.75f);
    Step(15);
    // 15 frames are half of the 0.5 s run. A cubic curve with end tangents 4 and -2 stands at 0.5
    // + 4 * 0.125 + 2 * 0.125 = 1.25 there, and that value has to reach the material.
    EXPECT_GT(ground->GetMaterial(0)->GetFloat("_ColorCutoff"), 1.f); // the curve is not clamped
    // 45 frames in all, past the 30 of the run: the cutoff settles on the curve's last key,
    // exactly 1.
    Step(30);
    EXPECT_EQ(ground->GetMaterial(0)->GetFloat("_ColorCutoff"), 1.f);
}

TEST_F(TransformationTest, SwapMatKeepsTheSlotsOfAbsentEntries)
{
    MeshRenderer* house = AddRenderer("House", 3);
    const std::vector<std::shared_ptr<Material>> before = house->GetSharedMaterials();
    MaterialAsset clean, lights;
    auto* swap = Add<Transformation_SwapMat>();
    swap->m_Renderers = {house};
    // The place in the list is the slot number. The null keeps slot 1 as it was and also holds its
    // place, so that lights lands in slot 2.
    swap->m_NewMats = {&clean, nullptr, &lights};
    swap->Play(false);
    EXPECT_EQ(house->GetSharedMaterial(0), clean.GetMaterial());
    EXPECT_EQ(house->GetSharedMaterial(1), before[1]);
    EXPECT_EQ(house->GetSharedMaterial(2), lights.GetMaterial());
}

// A list longer than the slots, or a slot that does not exist: the renderer is refused with a line
// naming it, keeps its look, and the other renderers of the list still change.
TEST_F(TransformationTest, SlotsARendererDoesNotHaveAreRefusedByName)
{
    MaterialAsset clean;
    struct Case
    {
        const char* name;
        // make builds a transformation whose settings _Short cannot honour, and changed tells
        // whether a renderer took the new look. The same changed is asked of both renderers.
        std::function<Transformation*(MeshRenderer* _Good, MeshRenderer* _Short)> make;
        std::function<bool(MeshRenderer*)> changed;
    } cases[] = {
        {"swap list past the slots",
         [&](MeshRenderer* _Good, MeshRenderer* _Short)
         {
             auto* swap = Add<Transformation_SwapMat>();
             // _Short comes first on purpose: if its refusal ended the loop, _Good would keep its
             // old look and the test would fail.
             swap->m_Renderers = {_Short, _Good};
             // Two entries need two slots. The real material is the second one, which _Short has
             // no slot for.
             swap->m_NewMats = {nullptr, &clean};
             return swap;
         },
         [&](MeshRenderer* _R) { return _R->GetSharedMaterial(1) == clean.GetMaterial(); }},
        {"parameter slot past the slots",
         [&](MeshRenderer* _Good, MeshRenderer* _Short)
         {
             auto* parameter = Add<Transformation_ShaderParameter>();
             parameter->m_Renderers = {_Short, _Good};
             parameter->m_MaterialIndex = 1;
             parameter->m_ParameterName = "_Wet";
             return parameter;
         },
         [&](MeshRenderer* _R)
         { return _R->GetMaterialCount() > 1 && _R->GetMaterial(1)->HasParam("_Wet"); }},
        {"negative parameter slot",
         [&](MeshRenderer*, MeshRenderer* _Short)
         {
             // No renderer has a slot -1, so _Good is left out of this case. Its changed looks at
             // slot 0, to catch a value written there by mistake.
             auto* parameter = Add<Transformation_ShaderParameter>();
             parameter->m_Renderers = {_Short};
             parameter->m_MaterialIndex = -1;
             parameter->m_ParameterName = "_Wet";
             return parameter;
         },
         [&](MeshRenderer* _R) { return _R->GetMaterial(0)->HasParam("_Wet"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MeshRenderer* good = AddRenderer("Good", 2);
        MeshRenderer* small = AddRenderer("Small", 1);
        Transformation* transfo = c.make(good, small);
        // Validate finds the fault from the settings alone, before any play. Play then logs the
        // same words with the container's name, Revived, in front.
        EXPECT_NE(transfo->Validate().find("Small has 1 material slots"), std::string::npos)
            << transfo->Validate();

        Log::Capture log;
        transfo->Play(true);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Revived: the renderer Small has 1 material slots"));
        // The renderer must not gain a slot to make room for the setting.
        EXPECT_EQ(small->GetMaterialCount(), 1);
        EXPECT_FALSE(c.changed(small));
        // The comparison with a std::string compares the text; two char pointers would compare
        // addresses.
        if (c.name != std::string("negative parameter slot"))
        {
            EXPECT_TRUE(c.changed(good));
        }
    }
}
