/*
 * Loads revivables and their looks from JSON templates written to a temporary folder, to check
 * that the field names used by content reach the components. One test instantiates a tree carrying
 * many kinds of look, revives it and reads the result off its objects; the other loads faulty
 * templates and expects an error that names the field. The content root must point at the folder
 * before a template is loaded, and is reset after each test.
 */
#include "SceneFixture.h"
#include "TempDir.h"

#include "platform/anim/Animator.h"
#include "platform/content/Content.h"
#include "platform/render/scene/MaterialAsset.h"
#include "platform/render/scene/MeshRenderer.h"
#include "revival/Revivable_Prop.h"

using namespace Engine;

// Revivables and looks as content authors them, by their field names.
class RevivalContentTest : public SceneTest
{
protected:
    TempDir m_Content;
    void SetUp() override
    {
        m_Content.Write("assets/Materials/Dust.json", R"({"type": "MaterialAsset", "m_Colour": "#8a7f76"})");
        m_Content.Write("assets/Materials/Moss.json", R"({"type": "MaterialAsset", "m_Colour": "#7fc86a"})");
        // The default state is "Still", so an animator found in "Sway" was put there by a look.
        // The two triggers tell the start of a transition from its end.
        m_Content.Write("assets/Anim/Sway.json", R"({"type": "AnimatorController", "m_DefaultState": "Still",
            "m_Parameters": [{"m_Name": "Grow", "m_Type": "Trigger"}, {"m_Name": "Grown", "m_Type": "Trigger"}],
            "m_States": [{"m_Name": "Still"}, {"m_Name": "Sway"}]})");
        Content::SetRoot(m_Content.Path());
    }
    void TearDown() override { Content::Reset(); }
};

TEST_F(RevivalContentTest, EveryKindOfLookReadsItsAuthoredFields)
{
    // Looks name their targets by object name within the template. The targets overlap on purpose
    // of the checks below: "Leaves" is scaled, recoloured, swapped and animated by several looks,
    // and its two material slots start from the same asset, so a change to one slot can be told
    // from the other.
    m_Content.Write("templates/Tree.json", R"({"name": "Tree", "components": [{"type": "Revivable_Prop",
        "m_IsTemporaryRevivable": true, "m_ReviveTransfosContainer": "Revived", "m_DeadTransfosContainer": "Dead"}],
      "children": [
        {"name": "Stalk"},
        {"name": "Crown", "active": false},
        {"name": "Leaves", "components": [
          {"type": "MeshFilter", "m_Mesh": "sphere", "m_Shapes": [{"m_Name": "Full", "m_Parts": [{"m_Mesh": "sphere", "m_Size": [2, 2, 2]}]}]},
          {"type": "MeshRenderer", "m_Materials": ["Materials/Dust", "Materials/Dust"]},
          {"type": "Animator", "m_Controller": "Anim/Sway"}]},
        {"name": "Dead", "components": [{"type": "Transformation_EnableObjects", "m_NewObjects": ["Stalk"]}]},
        {"name": "Revived", "components": [
          {"type": "Transformation_DisableObjects", "m_Objects": ["Stalk"]},
          {"type": "Transformation_EnableObjects", "m_NewObjects": ["Crown"]},
          {"type": "Transformation_Scale", "m_Transforms": ["Leaves"], "m_HasOld": true, "m_OldScale": [0, 0, 0],
           "m_ToScale": [1.5, 1.5, 1.5], "m_Duration": 0.4, "m_Curve": [[0, 0], [1, 1]], "m_DisableAtEnd": false},
          {"type": "Transformation_BlendShape", "m_SMRenderers": ["Leaves"], "m_BlendShapeIndex": 0,
           "m_BlendShapeValue": 1, "m_Duration": 0.3},
          {"type": "Transformation_Color", "m_Renderers": ["Leaves"], "m_AnimDuration": 0.5,
           "m_ColorSets": [{"m_ColorName": "_Color", "m_ToColor": "#4fa05a"}]},
          {"type": "Transformation_ColorCutoff", "m_Renderers": ["Leaves"], "m_AnimDuration": 0.5},
          {"type": "Transformation_ShaderParameter", "m_Renderers": ["Leaves"], "m_MaterialIndex": 1,
           "m_ParameterName": "_Wind", "m_OldValue": 0, "m_NewValue": 0.6},
          {"type": "Transformation_SwapMat", "m_Renderers": ["Leaves"], "m_NewMats": [null, "Materials/Moss"]},
          {"type": "Transformation_PlayAnimState", "m_Animators": ["Leaves"], "m_StateName": "Sway"},
          {"type": "Transformation_PlayAnimTrigger", "m_Animators": ["Leaves"], "m_TransitionTrigger": "Grow",
           "m_EndTrigger": "Grown", "m_AlwaysImmediate": true},
          {"type": "Transformation_SwapModel", "m_OldModel": "Stalk", "m_NewModel": "Crown", "m_KeepOld": false,
           "m_NewModelAnims": ["Leaves"], "m_NewModelStateName": "Sway"}]}]})");
    GameObject* tree = Instantiate({Content::LoadTemplate("Tree")});
    auto* prop = tree->GetComponent<Revivable_Prop>();
    ASSERT_NE(prop, nullptr);
    EXPECT_TRUE(prop->m_IsTemporaryRevivable);
    GameObject* leaves = tree->FindChild("Leaves");
    auto* renderer = leaves->GetComponent<MeshRenderer>();
    // The tree has not been revived yet: both parameters stand at the old end of their looks,
    // which gives the cutoff of 1 further down something to differ from.
    EXPECT_EQ(renderer->GetMaterial(1)->GetFloat("_Wind"), 0.f);
    EXPECT_EQ(renderer->GetMaterial(0)->GetFloat("_ColorCutoff"), 0.f);

    // Revived at once and with no Step in between, so the looks have to reach their end values
    // without their durations: the scale is 1.5 immediately, not after 0.4 s.
    prop->Revive(true);
    EXPECT_FALSE(tree->FindChild("Stalk")->IsActiveSelf());
    EXPECT_TRUE(tree->FindChild("Crown")->IsActiveSelf());
    EXPECT_EQ(leaves->GetLocalScale(), glm::vec3(1.5f));
    EXPECT_EQ(renderer->GetBlendShapeWeight(0), 1.f);
    // The authored colour has three bytes, and alpha is filled in as 0xff. Each byte is divided by
    // 255, so 0x4f, which is 79, becomes about 0.31.
    EXPECT_EQ(renderer->GetMaterial(0)->GetColour("_Color"), glm::vec4(0x4f, 0xa0, 0x5a, 0xff) / 255.f);
    // Slot 0 can still be read here because the null in m_NewMats leaves that slot as it was; just
    // slot 1 is replaced by Moss.
    EXPECT_EQ(renderer->GetMaterial(0)->GetFloat("_ColorCutoff"), 1.f);
    EXPECT_EQ(renderer->GetSharedMaterial(1), Content::Load<MaterialAsset>("Materials/Moss")->GetMaterial());
    EXPECT_TRUE(leaves->GetComponent<Animator>()->IsInState("Sway"));
    // An immediate play sets the end trigger "Grown" to go straight to the result. No frame has
    // run since, so no animator update has used the trigger up.
    EXPECT_TRUE(leaves->GetComponent<Animator>()->IsTriggerSet("Grown"));
}

TEST_F(RevivalContentTest, AuthoredValuesThatWouldBreakALookStopTheLoadNamingTheField)
{
    // The component text is pasted into the object "Look" beside a "Rock" with two material slots
    // and a plain box mesh. The message has to be a part of the error: some rows give the whole
    // wording with object, component and field, others just the field's name.
    struct Case
    {
        const char* component;
        const char* message;
    } cases[] = {
        {R"({"type": "Transformation_SwapMat", "m_Renderers": ["Rock"], "m_NewMats": ["Materials/Moss", null, "Materials/Moss"]})",
         "Look: Transformation_SwapMat: m_NewMats: the renderer Thing/Rock has 2 material slots, fewer than "
         "the 3"},
        {R"({"type": "Transformation_ShaderParameter", "m_Renderers": ["Rock"], "m_MaterialIndex": 2, "m_ParameterName": "_Wet"})",
         "Look: Transformation_ShaderParameter: m_MaterialIndex: the renderer Thing/Rock has 2 material "
         "slots, not a slot 2"},
        {R"({"type": "Transformation_ShaderParameter", "m_Renderers": ["Rock"]})", "m_ParameterName"},
        {R"({"type": "Transformation_BlendShape", "m_SMRenderers": ["Rock"], "m_BlendShapeIndex": 1})",
         "m_BlendShapeIndex: Thing/Rock has 0 blend shapes, not a shape 1"},
        {R"({"type": "Transformation_SwapModel", "m_OldModel": "Rock"})", "m_NewModel"},
        {R"({"type": "Revivable_FollowPath", "m_ModelTr": "Rock"})", "m_Path"},
        {R"({"type": "Revivable_Repairable"})", "m_NeedCurrency"},
        {R"({"type": "Revivable_Bridge"})", "m_NeedCurrency"},
        {R"({"type": "NeedCurrency"}, {"type": "Revivable_Barrage", "m_NeedCurrency": "Look", "m_MoveDuration": -1})",
         "m_MoveDuration"},
    };
    // Gives each case a file of its own, Thing0, Thing1 and so on, so a load cannot pick up the
    // template of an earlier case. The object inside is called "Thing" in each of them, which is
    // why the messages speak of Thing/Rock.
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.component);
        const std::string name = "Thing" + std::to_string(index++);
        // The component goes in unquoted between the brackets of the list, so a case can bring two
        // of them with a comma. The barrage case does so: its NeedCurrency sits on "Look" itself,
        // the reference resolves, and the negative duration is what remains to complain about.
        m_Content.Write("templates/" + name + ".json", std::string(R"({"name": "Thing", "children": [
            {"name": "Rock", "components": [{"type": "MeshFilter", "m_Mesh": "box"},
              {"type": "MeshRenderer", "m_Materials": ["Materials/Dust", "Materials/Dust"]}]},
            {"name": "Look", "components": [)") + c.component +
                                                           "]}]}");
        try
        {
            Content::LoadTemplate(name);
            // Reached when the load did not throw. The failure is recorded without leaving the
            // test, so the remaining cases still run; an exception of another type is not caught
            // below and would end the test as failed.
            ADD_FAILURE() << "loaded";
        }
        catch (const ContentError& _E)
        {
            // On a mismatch the full error is printed, and the trace above adds the component it
            // came from.
            EXPECT_NE(std::string(_E.what()).find(c.message), std::string::npos) << _E.what();
        }
    }
}
