/*
 * Runs an animator on a small model made of a root, a Body and an Arm, and compares the bones'
 * local transforms with values worked out from straight-line keys. The fixture writes the
 * controller and the template into a temporary folder, loads them through Content, and then tests
 * set parameters, step the scene and read state and pose back. Tracks act relative to the rest
 * pose: positions are added to it and scales multiply it by one plus the key's value. The
 * remaining tests feed broken controllers and an unfitting template to the loader and check the
 * error text.
 */
#include "SceneFixture.h"
#include "TempDir.h"

#include "platform/anim/Animator.h"
#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Engine
{
namespace
{

// Linear keys ([time, value, in, out]) so poses can be read back exactly.
constexpr const char* c_Controller = R"({
  "type": "AnimatorController", "m_DefaultState": "Idle",
  "m_Parameters": [{"m_Name": "Speed"}, {"m_Name": "SpeedFactor", "m_Default": 1},
                   {"m_Name": "Attack", "m_Type": "Trigger"}, {"m_Name": "Die", "m_Type": "Trigger"},
                   {"m_Name": "Grounded", "m_Type": "Bool", "m_Default": 1}],
  "m_States": [
    {"m_Name": "Idle", "m_Tracks": [{"m_Bone": "Body", "m_Property": "Position", "m_Y": [[0, 0, 1, 1], [1, 1, 1, 1]]}]},
    {"m_Name": "Run", "m_Duration": 0.5, "m_SpeedParameter": "SpeedFactor",
     "m_Tracks": [{"m_Bone": "Body", "m_Property": "Rotation", "m_Y": [[0, 0, 80, 80], [1, 80, 80, 80]]}]},
    {"m_Name": "Attack", "m_Loop": false,
     "m_Tracks": [{"m_Bone": "Body/Arm", "m_Property": "Scale", "m_Y": [[0, 0, 1, 1], [1, 1, 1, 1]]}]},
    {"m_Name": "Die", "m_Duration": 0.5, "m_Loop": false,
     "m_Tracks": [{"m_Bone": "Body", "m_Property": "Rotation", "m_X": [[0, 0, 90, 90], [1, 90, 90, 90]]}]}
  ],
  "m_Transitions": [
    {"m_From": "Idle", "m_To": "Run", "m_Duration": 0,
     "m_Conditions": [{"m_Parameter": "Speed", "m_Mode": "Greater", "m_Threshold": 0.1},
                      {"m_Parameter": "Grounded", "m_Mode": "If"}]},
    {"m_From": "Run", "m_To": "Idle", "m_Duration": 0,
     "m_Conditions": [{"m_Parameter": "Speed", "m_Mode": "Less", "m_Threshold": 0.1}]},
    {"m_To": "Attack", "m_Trigger": "Attack", "m_Duration": 0},
    {"m_From": "Attack", "m_To": "Idle", "m_ExitTime": 1, "m_Duration": 0.5},
    {"m_To": "Die", "m_Trigger": "Die", "m_Duration": 0}
  ]})";

// The pointers refer to objects of the instantiated scene, and the temporary folder lives as long
// as the fixture, so a test can write further content into it.
class AnimatorTest : public SceneTest
{
protected:
    TempDir m_Dir;
    Animator* m_Animator = nullptr;
    GameObject* m_Body = nullptr;
    GameObject* m_Arm = nullptr;

    void SetUp() override
    {
        // The root has to point at the temporary folder before LoadTemplate looks for "Model"
        // there. The controller is written first because loading a template also checks the
        // controller it names.
        Content::SetRoot(m_Dir.Path());
        m_Dir.Write("assets/Anim/Test.json", c_Controller);
        // The rest pose is deliberately not neutral: Body sits at y = 2 and Arm has scale 2, so a
        // track that replaced the rest value instead of building on it would give different
        // numbers.
        m_Dir.Write("templates/Model.json", R"({
            "components": [{"type": "Animator", "m_Controller": "Anim/Test"}],
            "children": [{"name": "Body", "position": [0, 2, 0], "children": [{"name": "Arm", "scale": 2}]}]})");
        GameObject* model = Instantiate({Content::LoadTemplate("Model")});
        m_Animator = model->GetComponent<Animator>();
        m_Body = model->FindChild("Body");
        m_Arm = model->FindChild("Body/Arm");
    }
    // The content root is global, so it must not keep pointing at this test's folder once the test
    // is over.
    void TearDown() override { Content::Reset(); }

    // Turns the forward axis by the bone's rotation and measures its angle in the XZ plane. A yaw
    // of 32 degrees gives forward (sin 32, 0, cos 32), and atan2(x, z) returns 32. It reads
    // rotations about Y only; a pitch of 90 degrees would leave x and z near zero.
    float BodyYaw() const
    {
        const glm::vec3 forward = m_Body->GetLocalRotation() * glm::vec3(0, 0, 1);
        return glm::degrees(std::atan2(forward.x, forward.z));
    }
};

TEST_F(AnimatorTest, LoopingStateWrapsItsPoseWhileItsTimeGrows)
{
    EXPECT_EQ(m_Animator->GetCurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(m_Body->GetLocalPosition().y, 2.f); // rest pose at time 0
    // Five steps of 0.25 s make 1.25 s in a state one second long. The normalised time keeps the
    // whole turns, while the pose uses only the fraction: 0.25 on the track plus the rest height 2
    // gives 2.25.
    Step(5, 0.25f);
    EXPECT_FLOAT_EQ(m_Animator->GetNormalizedTime(), 1.25f);
    EXPECT_NEAR(m_Body->GetLocalPosition().y, 2.25f, 1e-5f);
}

TEST_F(AnimatorTest, FloatAndBoolConditionsChooseTheStateAndSpeedScalesIt)
{
    // Grounded starts out true, so it has to be cleared to show that Speed alone, though above
    // 0.1, does not start Run.
    m_Animator->SetBool("Grounded", false);
    m_Animator->SetFloat("Speed", 0.5f);
    Step();
    EXPECT_TRUE(m_Animator->IsInState("Idle")); // both conditions must hold
    m_Animator->SetBool("Grounded", true);
    Step();
    EXPECT_TRUE(m_Animator->IsInState("Run"));

    // 0.1 s at speed factor 2 through a 0.5 s state: 0.4 of it, 32 degrees.
    m_Animator->SetFloat("SpeedFactor", 2.f);
    // The frame that took the transition left Run at time 0, so only this step counts: 0.1 × 2 /
    // 0.5 = 0.4, and 80 × 0.4 = 32 degrees.
    Step(1, 0.1f);
    EXPECT_NEAR(m_Animator->GetNormalizedTime(), 0.4f, 1e-5f);
    EXPECT_NEAR(BodyYaw(), 32.f, 1e-3f);
    EXPECT_NEAR(m_Body->GetLocalPosition().y, 2.f, 1e-6f); // Idle's bob is gone

    // The animator's own speed is separate from the state's SpeedFactor, which is still 2 here;
    // zero stops the state's time but keeps its pose.
    m_Animator->SetSpeed(0.f); // frozen
    Step(3, 0.1f);
    EXPECT_NEAR(m_Animator->GetNormalizedTime(), 0.4f, 1e-5f);

    m_Animator->SetSpeed(1.f);
    // Leaving Run needs only Speed below 0.1. Idle has no rotation track, so Body must return to
    // its rest rotation rather than keep the last yaw of Run.
    m_Animator->SetFloat("Speed", 0.f);
    Step();
    EXPECT_TRUE(m_Animator->IsInState("Idle"));
    EXPECT_NEAR(BodyYaw(), 0.f, 1e-3f);
}

TEST_F(AnimatorTest, TriggerIsUsedUpAndExitTimeCrossFadesBack)
{
    m_Animator->SetTrigger("Attack");
    // The frame that enters Attack uses up the trigger and leaves the state at time 0, so the
    // steps below count from there.
    Step(1, 0.25f);
    EXPECT_TRUE(m_Animator->IsInState("Attack"));
    EXPECT_FALSE(m_Animator->IsTriggerSet("Attack"));

    // Set again while attacking: no transition into itself, so it waits.
    m_Animator->SetTrigger("Attack");
    // Attack is now at 0.5, where its scale track gives 0.5, hence 2 × (1 + 0.5) = 3.
    Step(2, 0.25f);
    EXPECT_TRUE(m_Animator->IsTriggerSet("Attack"));
    EXPECT_NEAR(m_Arm->GetLocalScale().y, 2.f * 1.5f, 1e-4f);
    // The waiting trigger would otherwise send the animator straight into Attack again after it
    // returns to Idle, since that transition names no source state.
    m_Animator->ResetTrigger("Attack");

    Step(2, 0.25f); // reaches its end: back to Idle with a 0.5 s cross-fade
    EXPECT_TRUE(m_Animator->IsInState("Idle"));
    EXPECT_TRUE(m_Animator->IsInTransition());
    EXPECT_FLOAT_EQ(m_Arm->GetLocalScale().y, 4.f); // fade starts from the last pose
    // The fade goes from scale 4 to the rest scale 2, because Idle has no track for Arm. After
    // 0.25 s of 0.5 s it stands at 3, and the next step ends it.
    Step(1, 0.25f);
    EXPECT_NEAR(m_Arm->GetLocalScale().y, 3.f, 1e-4f); // half way to the rest scale
    Step(1, 0.25f);
    EXPECT_FALSE(m_Animator->IsInTransition());
    EXPECT_FLOAT_EQ(m_Arm->GetLocalScale().y, 2.f);
}

TEST_F(AnimatorTest, StateThatDoesNotLoopHoldsItsLastPose)
{
    m_Animator->SetTrigger("Die");
    // 2.5 s is five times the length of Die. No transition leaves this state without a trigger, so
    // time stops at 1 and the last key stays in force.
    Step(10, 0.25f);
    EXPECT_TRUE(m_Animator->IsInState("Die"));
    EXPECT_FLOAT_EQ(m_Animator->GetNormalizedTime(), 1.f);
    // Turning the up axis by 90 degrees about X gives (0, 0, 1), so z near 1 proves both the angle
    // and its sign.
    const glm::vec3 up = m_Body->GetLocalRotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.z, 1.f, 1e-4f); // fallen forward by 90 degrees
}

TEST_F(AnimatorTest, PlayJumpsIntoAStateAtANormalisedTime)
{
    // Play poses the bones within the call, so no Step is needed: half of the 80 degree track is
    // 40.
    m_Animator->Play("Run", 0, 0.5f);
    EXPECT_TRUE(m_Animator->IsInState("Run"));
    EXPECT_FALSE(m_Animator->IsInTransition());
    EXPECT_NEAR(BodyYaw(), 40.f, 1e-3f); // at once, before any frame
    // Minus one is accepted as the second argument, as 0 is above, whereas 2 is refused in the
    // next test. A quarter of the scale track gives 2 × 1.25 = 2.5.
    m_Animator->Play("Attack", -1, 0.25f);
    EXPECT_NEAR(m_Arm->GetLocalScale().y, 2.5f, 1e-4f);
}

TEST_F(AnimatorTest, BadCallsAreLoggedOnceAndChangeNothing)
{
    // The capture must exist before the first bad call, or its warning would not be counted.
    Log::Capture log;
    m_Animator->SetFloat("Sped", 1.f);
    m_Animator->SetFloat("Sped", 1.f);
    m_Animator->SetTrigger("Speed"); // a float, not a trigger
    m_Animator->SetFloat("SpeedFactor", std::nanf(""));
    m_Animator->Play("Fly");
    m_Animator->Play("Run", 2);
    m_Animator->Play("Run", 0, INFINITY);
    m_Animator->SetSpeed(-1.f);
    // Eight calls give seven warnings, because the repeated "Sped" is reported once.
    EXPECT_EQ(log.Count(LogLevel::Warning), 7);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no parameter \"Sped\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no state \"Fly\""));
    // A refused value leaves the old one standing: NaN does not replace the default 1, and the
    // negative speed does not replace 1.
    EXPECT_FLOAT_EQ(m_Animator->GetFloat("SpeedFactor"), 1.f);
    EXPECT_FLOAT_EQ(m_Animator->GetSpeed(), 1.f);
    EXPECT_TRUE(m_Animator->IsInState("Idle"));
}

TEST(AnimatorContent, BrokenControllersNameTheField)
{
    struct Case
    {
        const char* json;
        const char* message;
    };
    // Each controller breaks one rule, and the message must lead to the field, with its index
    // where it sits in an array. In the Bool case m_Mode is left out, so the error shows that
    // Greater is the default and does not suit a Bool.
    const Case cases[] = {
        {R"({"m_States": []})", "m_States: a controller needs at least one state"},
        {R"({"m_States": [{"m_Name": "A", "m_Duration": 0}]})", "m_States[0].m_Duration"},
        {R"({"m_States": [{"m_Name": "A"}, {"m_Name": "A"}]})",
         "m_States[1].m_Name: \"A\" is declared twice"},
        {R"({"m_States": [{"m_Name": "A"}], "m_DefaultState": "B"})", "m_DefaultState"},
        {R"({"m_States": [{"m_Name": "A"}], "m_Transitions": [{"m_To": "B", "m_ExitTime": 1}]})",
         "m_Transitions[0].m_To: no state is named \"B\""},
        {R"({"m_States": [{"m_Name": "A"}], "m_Transitions": [{"m_To": "A", "m_Trigger": "Go"}]})",
         "m_Transitions[0].m_Trigger"},
        {R"({"m_States": [{"m_Name": "A"}], "m_Transitions": [{"m_To": "A"}]})",
         "needs a trigger or a condition"},
        {R"({"m_Parameters": [{"m_Name": "On", "m_Type": "Bool"}], "m_States": [{"m_Name": "A"}],
             "m_Transitions": [{"m_From": "A", "m_To": "A", "m_Conditions": [{"m_Parameter": "On"}]}]})",
         "m_Transitions[0].m_Conditions[0].m_Mode: Greater does not test a Bool parameter"},
        {R"({"m_States": [{"m_Name": "A", "m_SpeedParameter": "Fast"}]})", "m_States[0].m_SpeedParameter"},
        {R"({"m_States": [{"m_Name": "A", "m_Tracks": [{"m_Bone": "X", "m_Property": "Colour"}]}]})",
         "unknown value \"Colour\""},
    };
    TempDir dir;
    Content::SetRoot(dir.Path());
    int index = 0;
    for (const Case& c : cases)
    {
        // Each case gets its own asset name, C0, C1 and so on, so that no case loads the
        // controller of another.
        std::string name = "C";
        name += std::to_string(index++);
        nlohmann::json json = nlohmann::json::parse(c.json);
        // The type is added here to keep the table short; without it the cases would not reach the
        // controller checks they are meant for.
        json["type"] = "AnimatorController";
        dir.Write("assets/" + name + ".json", json.dump());
        try
        {
            (void)Content::LoadAsset(name);
            ADD_FAILURE() << c.json << " loaded";
        }
        catch (const ContentError& _Error)
        {
            EXPECT_NE(std::string(_Error.what()).find(c.message), std::string::npos) << _Error.what();
        }
    }
    // This test has no fixture to do it, so it resets the global content root itself.
    Content::Reset();
}

// The bones are looked up when the template loads, not when the animator first runs. Bare has no
// children, so the controller's first track, on Body, already fails.
TEST_F(AnimatorTest, TemplateWithoutTheBonesItsControllerMovesFailsToLoad)
{
    m_Dir.Write("templates/Bare.json",
                R"({"components": [{"type": "Animator", "m_Controller": "Anim/Test"}]})");
    try
    {
        (void)Content::LoadTemplate("Bare");
        ADD_FAILURE() << "loaded";
    }
    catch (const ContentError& _Error)
    {
        EXPECT_NE(std::string(_Error.what()).find("moves the bone \"Body\""), std::string::npos)
            << _Error.what();
    }
}

} // namespace
} // namespace Engine
