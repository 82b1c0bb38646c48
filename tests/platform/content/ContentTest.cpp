/*
 * Loads assets, templates and scenes from JSON files in a temporary folder and checks the objects
 * and the error messages that result. The test types declare their fields through Reflect, and the
 * loader uses those names to fill them from JSON, leaving a field at its code default when the
 * file omits it. The fixture points Content at the folder and writes a small set of files that
 * refer to one another; the tests then build from these or add files of their own. Awake is the
 * boundary the tests watch: fields and references must be in place before it, and a load that
 * fails must never reach it.
 */
#include "SceneFixture.h"
#include "TempDir.h"

#include "platform/app/WindowEvents.h"
#include "platform/content/Content.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Layers.h"

using namespace Engine;

namespace
{
// The smallest useful asset: Ruby.json sets both fields, Amber.json names only the type and keeps
// the defaults.
class TestGem : public DataAsset
{
public:
    int m_Value = 1;
    glm::vec4 m_Colour{1.f};
    void Reflect(Reflector& _R) override
    {
        _R.Field("m_Value", m_Value);
        _R.Field("m_Colour", m_Colour);
    }
};
// Lets a file choose this class by writing "TestGem" as its type.
REGISTER_ASSET(TestGem);

// A plain struct without a base class, for nested fields. Its own Reflect is enough for it to be
// read as a JSON object inside a component.
struct TestRange
{
    float m_Min = 0.f;
    float m_Max = 1.f;
    void Reflect(Reflector& _R)
    {
        _R.Field("m_Min", m_Min);
        _R.Field("m_Max", m_Max);
    }
};

// Has one field of each kind the loader must handle: number, text, list, nested struct, asset,
// references to a component and to an object, template and enum.
class TestPart : public Component
{
public:
    float m_Speed = 2.f;
    std::string m_Label = "default";
    std::vector<int> m_Counts;
    TestRange m_Range;
    // Points at the shared asset that Content hands out, so it must not be deleted here.
    const TestGem* m_Gem = nullptr;
    Ref<TestPart> m_Other;
    Ref<GameObject> m_Target;
    TemplateRef m_Spawn;
    Key m_Key = Key::Space;
    bool m_Awoken = false;

    // The names given here are the ones the JSON files use, and they also appear in the error
    // messages, so a renamed field breaks both.
    void Reflect(Reflector& _R) override
    {
        _R.Field("m_Speed", m_Speed);
        _R.Field("m_Label", m_Label);
        _R.Field("m_Counts", m_Counts);
        _R.Field("m_Range", m_Range);
        _R.Field("m_Gem", m_Gem);
        _R.Field("m_Other", m_Other);
        _R.Field("m_Target", m_Target);
        _R.Field("m_Spawn", m_Spawn);
        _R.Field("m_Key", m_Key);
    }
    // Shared by all instances and not reset by the fixture. A test that reads it must set it to 0
    // first.
    static inline int s_Awakes = 0;
    void Awake() override
    {
        // Every field and reference is in place before Awake.
        ++s_Awakes;
        m_Awoken = true;
        m_SawOther = bool(m_Other);
    }
    // Remembers whether m_Other was already resolved when Awake ran. Looking at m_Other after
    // loading could not tell whether it was filled before or after.
    bool m_SawOther = false;
};
REGISTER_COMPONENT(TestPart);

class ContentTest : public SceneTest
{
protected:
    TempDir m_Dir;
    void SetUp() override
    {
        // The root must be set before a test loads anything, as the names in the tests are
        // relative to it.
        Content::SetRoot(m_Dir.Path());
        m_Dir.Write("assets/Gems/Ruby.json", R"({"type": "TestGem", "m_Value": 7, "m_Colour": "#ff000080"})");
        m_Dir.Write("assets/Gems/Amber.json", R"({"type": "TestGem"})");
        // The target "Tip" is looked up from the root of the piece itself, so each instance should
        // find its own child.
        m_Dir.Write("templates/Piece.json", R"({
            "name": "Piece",
            "components": [{"type": "TestPart", "m_Label": "piece", "m_Target": "Tip"}],
            "children": [{"name": "Tip", "position": [0, 1, 0]}]
        })");
        // Holder contains a Piece two levels down and changes it there: one override gives the
        // piece's TestPart a new label and target, the other switches its Tip off. The range gives
        // only a maximum, and no label is given for Holder's own part, so the defaults should show
        // through.
        m_Dir.Write("templates/Holder.json", R"({
            "layer": "Player",
            "components": [{"type": "TestPart", "m_Speed": 5, "m_Counts": [1, 2, 3],
                            "m_Range": {"m_Max": 4}, "m_Gem": "Gems/Ruby", "m_Other": "Slot/Piece",
                            "m_Spawn": "Piece"}],
            "children": [{"name": "Slot", "position": [1, 0, 0], "children": [
                {"template": "Piece", "position": [0, 0, 2],
                 "overrides": {"": {"TestPart": {"m_Label": "overridden", "m_Target": "Slot"}}, "Tip": {"active": false}}}
            ]}]
        })");
    }
    // Content is reached through static calls, so its state would outlast the fixture. This runs
    // while m_Dir still exists, since members are destroyed after TearDown.
    void TearDown() override { Content::Reset(); }
};
} // namespace

TEST_F(ContentTest, InstantiatesTemplatesWithNestedInstancesOverridesAndReferences)
{
    // glm takes w first, so this quaternion is no rotation and the positions below are plain sums.
    GameObject* holder =
        Instantiate({Content::LoadTemplate("Holder")}, glm::vec3(10, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_NE(holder, nullptr);
    auto* part = holder->GetComponent<TestPart>();
    EXPECT_EQ(part->m_Speed, 5.f);
    EXPECT_EQ(part->m_Label, "default"); // code default kept
    EXPECT_EQ(part->m_Counts, (std::vector<int>{1, 2, 3}));
    // Giving m_Max alone must not disturb m_Min, even though both sit in one JSON object.
    EXPECT_EQ(part->m_Range.m_Min, 0.f);
    EXPECT_EQ(part->m_Range.m_Max, 4.f);
    ASSERT_NE(part->m_Gem, nullptr);
    EXPECT_EQ(part->m_Gem->m_Value, 7);
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(part->m_Gem->m_Colour.a, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(part->m_Gem, Content::Load<TestGem>("Gems/Ruby")); // shared, compared by identity
    EXPECT_EQ(holder->GetLayer(), Layers::Find("Player"));

    GameObject* piece = holder->FindChild("Slot/Piece");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(part->m_Other.Get(), piece->GetComponent<TestPart>());
    // Resolved before Awake, though the piece it points to lies deeper in the same template.
    EXPECT_TRUE(part->m_SawOther);
    auto* inner = piece->GetComponent<TestPart>();
    EXPECT_EQ(inner->m_Label, "overridden");
    EXPECT_EQ(inner->m_Target.Get(), holder->FindChild("Slot")); // override paths start at the outer root
    EXPECT_FALSE(piece->FindChild("Tip")->IsActiveSelf());
    // Holder at x 10, Slot 1 further and the piece at 0 give 11. The z of 2 comes from the piece
    // alone.
    EXPECT_NEAR(piece->GetPosition().x, 11.f, 1e-5f);
    EXPECT_NEAR(piece->GetPosition().z, 2.f, 1e-5f);

    // A second instance of the referenced template: its own references point inside it.
    GameObject* spawned = Instantiate(part->m_Spawn, holder);
    // The overrides belong to the piece nested in Holder and not to the template, so this instance
    // targets Tip again and not Slot.
    EXPECT_EQ(spawned->GetComponent<TestPart>()->m_Target.Get(), spawned->FindChild("Tip"));
    EXPECT_TRUE(spawned->GetComponent<TestPart>()->m_Awoken);
}

TEST_F(ContentTest, LoadsAFolderInNameOrder)
{
    // Ruby was written first, so getting Amber first shows that the order comes from the names.
    // Names carry neither folder nor extension.
    auto gems = Content::LoadFolder<TestGem>("Gems");
    ASSERT_EQ(gems.size(), 2u);
    EXPECT_EQ(gems[0]->GetName(), "Amber");
    EXPECT_EQ(gems[1]->GetName(), "Ruby");
}

TEST_F(ContentTest, LoadsAScene)
{
    // Managers refers to an object that comes later in the file, so the reference can be filled
    // only once World has been built. The path starts with the name of a root object.
    m_Dir.Write("scenes/Game.json", R"({"objects": [
        {"name": "Managers", "components": [{"type": "TestPart", "m_Other": "World/Thing"}]},
        {"name": "World", "children": [{"name": "Thing", "components": [{"type": "TestPart"}]}]}]})");
    // The scene knows nothing of files itself; LoadScene calls whatever loader is set here.
    m_Scene.SetSceneLoader(Content::LoadSceneFile);
    m_Scene.LoadScene("Game");
    ASSERT_EQ(m_Scene.GetRootObjects().size(), 2u);
    auto* managers = m_Scene.GetRootObjects()[0]->GetComponent<TestPart>();
    EXPECT_EQ(managers->m_Other.Get(),
              m_Scene.GetRootObjects()[1]->FindChild("Thing")->GetComponent<TestPart>());
}

TEST_F(ContentTest, FailedSceneWakesNothingItBuilt)
{
    // The manager is built and its reference resolved before the broken object after it.
    m_Dir.Write("scenes/Game.json", R"({"objects": [
        {"name": "Managers", "components": [{"type": "TestPart", "m_Other": "World/Thing"}]},
        {"name": "World", "children": [{"name": "Thing", "components": [{"type": "TestPart", "m_Sped": 1}]}]}]})");
    TestPart::s_Awakes = 0;
    // Called directly and not through LoadScene, so the error arrives here as the loader threw it.
    // The misspelled m_Sped is what breaks the second object.
    EXPECT_THROW(Content::LoadSceneFile(m_Scene, "Game"), ContentError);
    // A frame is run so that an Awake still waiting, or an object left behind, would show in the
    // checks below.
    m_Scene.RunFrame(1.f / 60.f);
    EXPECT_EQ(TestPart::s_Awakes, 0);
    EXPECT_TRUE(m_Scene.GetRootObjects().empty());
}

TEST_F(ContentTest, BrokenContentNamesFileObjectAndField)
{
    // One broken file and a part of the message it must give. The match is on a substring, so some
    // rows give only the telling end.
    struct Case
    {
        // An owned string, because the last rows are put together at run time.
        std::string text;
        const char* expected;
    };
    // The syntax error is reported at 1:17, just past the 16 characters of the text. Numbers fail
    // at different stages: 1e400 does not fit a double and is bad JSON, 1e300 parses but does not
    // fit a float, and 3e9 is whole but above the int limit of 2147483647. The rows with 500 and
    // 5000 repeated characters are there for the length check.
    const Case cases[] = {
        {R"({"components": [)", "templates/Broken.json:1:17: bad JSON"},
        {R"({"components": [{"type": "Nope"}]})",
         "templates/Broken.json: Broken: unknown component \"Nope\""},
        {R"({"components": [{"type": "TestPart", "m_Sped": 1}]})",
         "templates/Broken.json: Broken: TestPart: unknown field \"m_Sped\""},
        {R"({"components": [{"type": "TestPart", "m_Speed": "fast"}]})",
         "templates/Broken.json: Broken: TestPart: m_Speed: expected a number"},
        {R"({"components": [{"type": "TestPart", "m_Counts": [1, "x"]}]})",
         "templates/Broken.json: Broken: TestPart: m_Counts[1]: expected a whole number"},
        {R"({"components": [{"type": "TestPart", "m_Range": {"m_Mid": 1}}]})",
         "templates/Broken.json: Broken: TestPart.m_Range: unknown field \"m_Mid\""},
        {R"({"children": [{"name": "A", "components": [{"type": "TestPart", "m_Other": "Missing"}]}]})",
         "templates/Broken.json: Broken/A: TestPart: m_Other: no object at \"Missing\""},
        {R"({"children": [{"name": "A", "components": [{"type": "TestPart", "m_Other": "B"}]}, {"name": "B"}]})",
         "templates/Broken.json: Broken/A: TestPart: m_Other: no TestPart"},
        {R"({"components": [{"type": "TestPart", "m_Gem": "Gems/Opal"}]})",
         "templates/Broken.json: Broken: TestPart: m_Gem: no asset \"Gems/Opal\""},
        {R"({"components": [{"type": "TestPart", "m_Spawn": "Nowhere"}]})",
         "templates/Broken.json: Broken: TestPart: m_Spawn: no template \"Nowhere\""},
        {R"({"children": [{"template": "Piece", "overrides": {"Tip": {"TestPart": {}}}}]})",
         "overrides: no component \"TestPart\""},
        {R"({"children": [{"template": "Broken"}]})", "contains itself"},
        {R"({"children": [{"template": "../secret"}]})", "not a plain relative path"},
        {R"({"positon": [0, 0, 0]})", "templates/Broken.json: Broken: unknown field \"positon\""},
        {R"({"position": [0, "a", 0]})", "templates/Broken.json: Broken: position: expected an array of 3"},
        {R"({"position": [1e400, 0, 0]})", "templates/Broken.json: bad JSON: "},
        {R"({"position": [1e300, 0, 0]})", "templates/Broken.json: Broken: position: expected an array of 3"},
        {R"({"components": [{"type": "TestPart", "m_Speed": 1e300}]})",
         "templates/Broken.json: Broken: TestPart: m_Speed: the number 1e+300 is out of range"},
        {R"({"components": [{"type": "TestPart", "m_Counts": [18446744073709551615]}]})",
         "templates/Broken.json: Broken: TestPart: m_Counts[0]: the number 18446744073709551615 is out of "
         "range"},
        {R"({"components": [{"type": "TestPart", "m_Counts": [1e300]}]})",
         "templates/Broken.json: Broken: TestPart: m_Counts[0]: the number 1e+300 is out of range"},
        {R"({"components": [{"type": "TestPart", "m_Counts": [3e9]}]})",
         "m_Counts[0]: the number 3000000000 is out of range (-2147483648 to 2147483647)"},
        {R"({"components": [{"type": "TestPart", "m_Key": 19}]})",
         "templates/Broken.json: Broken: TestPart: m_Key: the number 19 names no value"},
        {R"({"components": [{"type": "TestPart", "m_Key": -1}]})", "m_Key: the number -1 names no value"},
        {R"({"components": [{"type": "TestPart", "m_Key": "?"}]})", "m_Key: unknown value \"?\""},
        {"{\"components\": [{\"type\": \"TestPart\", \"m_\\u001b" + std::string(500, 'x') + "\": 1}]}",
         "templates/Broken.json: Broken: TestPart: unknown field \"m_\\x1bxxxx"},
        {"{\"position\": [" + std::string(5000, '9') + ", 0, 0]}", "templates/Broken.json: bad JSON: "},
    };
    for (const Case& c : cases)
    {
        // Each row overwrites the same file, so a failed load must not leave a template behind
        // that would answer for the next row.
        m_Dir.Write("templates/Broken.json", c.text);
        try
        {
            Content::LoadTemplate("Broken");
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "no error for " << c.text;
        }
        catch (const ContentError& _E)
        {
            EXPECT_NE(std::string(_E.what()).find(c.expected), std::string::npos)
                << "for " << c.text << "\n got: " << _E.what();
            EXPECT_LT(std::string(_E.what()).size(), 300u) << "untrusted text is cut";
        }
    }
    // A broken asset names its own file.
    m_Dir.Write("assets/Gems/Bad.json", R"({"type": "TestGem", "m_Value": 1.5})");
    // EXPECT_THROW checks only the type of the error. The inner block compares the text and throws
    // the error on so that the outer check still sees it.
    EXPECT_THROW(
        {
            try
            {
                Content::LoadAsset("Gems/Bad");
            }
            catch (const ContentError& _E)
            {
                // Compares the whole message, unlike the table above: file, type, asset name,
                // field and reason, in that order.
                EXPECT_STREQ(_E.what(),
                             "assets/Gems/Bad.json: TestGem Gems/Bad: m_Value: expected a whole number");
                throw;
            }
        },
        ContentError);
}
