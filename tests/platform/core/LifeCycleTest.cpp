/*
 * Checks when the scene calls its components and when objects come and go. Recorder components
 * append each call to one shared list, and the tests compare that list with the expected order
 * after stepping frames. Awake and OnEnable come as soon as an active object gets a component,
 * unless a batch holds them back, while Start and the updates come with the frames. Destruction
 * has two stages: handles turn absent at once, and OnDisable and OnDestroy follow at the flush.
 */
#include "SceneFixture.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace Engine;

namespace
{
// Shared by all recorders, so the order between different objects can be compared too. Tests clear
// it midway to look at one phase alone.
std::vector<std::string> g_Calls;

// Writes its tag and the call's name, such as "A.Update". Tests with several recorders give each
// its own tag to tell them apart.
class Recorder : public Component
{
public:
    explicit Recorder(std::string _Tag = "A") : m_Tag(std::move(_Tag)) {}
    void Awake() override { g_Calls.push_back(m_Tag + ".Awake"); }
    void OnEnable() override { g_Calls.push_back(m_Tag + ".OnEnable"); }
    void Start() override { g_Calls.push_back(m_Tag + ".Start"); }
    void FixedUpdate() override { g_Calls.push_back(m_Tag + ".FixedUpdate"); }
    void Update() override
    {
        // Recorded before the hook runs, so whatever the hook causes comes later in the list.
        g_Calls.push_back(m_Tag + ".Update");
        if (m_OnUpdate)
            m_OnUpdate();
    }
    void LateUpdate() override { g_Calls.push_back(m_Tag + ".LateUpdate"); }
    void OnDisable() override { g_Calls.push_back(m_Tag + ".OnDisable"); }
    void OnDestroy() override { g_Calls.push_back(m_Tag + ".OnDestroy"); }

    std::string m_Tag;
    // Lets a test act in the middle of a frame. It may be left empty.
    std::function<void()> m_OnUpdate;
};

class LifeCycleTest : public SceneTest
{
protected:
    // The list is global and would otherwise carry calls over from the test before.
    void SetUp() override { g_Calls.clear(); }
};
} // namespace

TEST_F(LifeCycleTest, CallsFollowTheFrameOrder)
{
    Create("o")->AddComponent<Recorder>();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    g_Calls.clear();
    // The subscription is kept in a variable because dropping it would end it before the step.
    auto physics = m_Scene.onPhysicsStep.Subscribe([](float) { g_Calls.push_back("physics"); });
    // A frame of 0.02 seconds is exactly one fixed step, so each call appears once.
    Step(1, 0.02f);
    EXPECT_EQ(g_Calls,
              (std::vector<std::string>{"A.Start", "physics", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifeCycleTest, FixedStepRunsEveryFiftiethOfASecond)
{
    auto* r = Create("o")->AddComponent<Recorder>();
    (void)r;
    Step(60); // one second at 60 fps
    // The frames and the fixed steps do not line up: 60 frames make one second, and one second
    // holds 50 steps of 0.02.
    EXPECT_EQ(std::count(g_Calls.begin(), g_Calls.end(), "A.FixedUpdate"), 50);
}

TEST_F(LifeCycleTest, InactiveObjectWaitsForActivationToAwake)
{
    GameObject* parent = Create("parent");
    GameObject* child = Create("child", parent);
    parent->SetActive(false);
    // The child is active itself, but its inactive parent is enough to hold back Awake.
    child->AddComponent<Recorder>();
    Step();
    EXPECT_TRUE(g_Calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
    g_Calls.clear();
    parent->SetActive(false);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"A.OnDisable"}));
}

TEST_F(LifeCycleTest, DisabledComponentIsAwokenButNotStarted)
{
    GameObject* o = Create("o");
    // Without the batch, AddComponent would call OnEnable at once, before the component could be
    // disabled.
    m_Scene.BeginBatch();
    auto* r = o->AddComponent<Recorder>();
    r->SetEnabled(false);
    m_Scene.EndBatch();
    Step();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"A.Awake"}));
    g_Calls.clear();
    r->SetEnabled(true);
    Step();
    // Awake is not repeated. The fixed update falls in this second frame because one frame of 1/60
    // is shorter than 0.02, while two add up to 0.033.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update",
                                                 "A.LateUpdate"}));
}

TEST_F(LifeCycleTest, BatchLeftByAnExceptionDestroysWhatItMadeUnawoken)
{
    GameObject* kept = Create("kept");
    {
        SceneBatch batch(m_Scene);
        // Leaving the batch normally wakes what was made in it, which is the contrast to the
        // throwing batch below.
        Create("made")->AddComponent<Recorder>("M");
    }
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"M.Awake", "M.OnEnable"}));
    g_Calls.clear();

    try
    {
        SceneBatch batch(m_Scene);
        Create("half")->AddComponent<Recorder>("H");
        // Hangs a new object under one from before the batch, so the cleanup must also detach it
        // from a parent that stays.
        Create("child", kept)->AddComponent<Recorder>("C");
        throw std::runtime_error("broken");
    }
    catch (const std::runtime_error&)
    {
    }
    Step();
    EXPECT_EQ(std::count(g_Calls.begin(), g_Calls.end(), "M.Update"), 1);
    // Neither H nor C has a single entry, not even OnDestroy: what never woke is removed without
    // calls.
    EXPECT_EQ(std::count_if(g_Calls.begin(), g_Calls.end(),
                            [](const std::string& _Call) { return _Call[0] != 'M'; }),
              0);
    // The two roots are kept and made.
    EXPECT_EQ(m_Scene.GetRootObjects().size(), 2u);
    EXPECT_TRUE(kept->IsAlive());
    EXPECT_TRUE(kept->GetChildren().empty());
}

TEST_F(LifeCycleTest, ObjectCreatedDuringUpdateStartsBeforeItsFirstUpdate)
{
    auto* spawner = Create("spawner")->AddComponent<Recorder>("S");
    spawner->m_OnUpdate = [&]
    {
        // True only in the first update, when the spawner is the sole root, so exactly one late
        // object is made.
        if (m_Scene.GetRootObjects().size() == 1)
            Create("late")->AddComponent<Recorder>("L");
    };
    Step(2);
    auto pos = [](const std::string& _Call)
    { return std::find(g_Calls.begin(), g_Calls.end(), _Call) - g_Calls.begin(); };
    // The new object wakes inside the update that creates it, before the same frame goes on to
    // LateUpdate.
    EXPECT_LT(pos("L.Awake"), pos("S.LateUpdate"));
    EXPECT_LT(pos("L.Start"), pos("L.Update"));
}

TEST_F(LifeCycleTest, DestructionIsDeferredToTheFlush)
{
    GameObject* o = Create("o");
    GameObject* child = Create("child", o);
    auto* r = child->AddComponent<Recorder>();
    Ref<GameObject> ref(o);
    Ref<Recorder> componentRef(r);
    Step();
    g_Calls.clear();

    auto* killer = Create("killer")->AddComponent<Recorder>("K");
    // The hook is set only after this step, so the destruction happens in the one frame recorded
    // below.
    Step(); // killer starts
    killer->m_OnUpdate = [&]
    {
        m_Scene.Destroy(o);
        // Absent from the call on, though the memory lives until the flush.
        EXPECT_FALSE(ref);
        EXPECT_FALSE(componentRef);
        // The raw pointer stays readable during this call even though the handles are already
        // absent.
        EXPECT_EQ(child->GetName(), "child");
    };
    g_Calls.clear();
    Step();
    auto disable = std::find(g_Calls.begin(), g_Calls.end(), "A.OnDisable");
    ASSERT_NE(disable, g_Calls.end());
    // The two calls must be neighbours, with nothing from another component between them.
    EXPECT_EQ(*(disable + 1), "A.OnDestroy");
    EXPECT_EQ(std::find(g_Calls.begin(), g_Calls.end(), "A.LateUpdate"), g_Calls.end())
        << "updated after Destroy";
    EXPECT_EQ(m_Scene.GetRootObjects().size(), 1u);
}

TEST_F(LifeCycleTest, HandleToRecycledSlotStaysAbsent)
{
    GameObject* o = Create("first");
    Ref<GameObject> old(o);
    m_Scene.Destroy(o);
    Step();
    // A handle that remembered only its slot would now point at this new object.
    GameObject* reused = Create("second"); // may take the same table slot
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<GameObject>(reused));
    EXPECT_FALSE(Ref<GameObject>() == Ref<GameObject>(reused));
}

TEST_F(LifeCycleTest, FindsComponentsInComponentOrder)
{
    GameObject* root = Create("root");
    GameObject* a = Create("a", root);
    GameObject* b = Create("b", a);
    auto* r1 = root->AddComponent<Recorder>("1");
    auto* r2 = b->AddComponent<Recorder>("2");
    auto* r3 = a->AddComponent<Recorder>("3");
    // The third recorder was added last but comes second: the order follows the tree, parents
    // before their children, and not the time of adding.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{r1, r3, r2}));
    // The search starts at the object itself and not at its parent.
    EXPECT_EQ(b->GetComponentInParent<Recorder>(), r2);
    EXPECT_EQ(root->FindChild("a/b"), b);
    // The full path includes the root's name, while FindChild starts below the object it is called
    // on.
    EXPECT_EQ(b->GetPath(), "root/a/b");
    a->SetActive(false);
    // Switching a off also hides b beneath it, so only the root's recorder is found. Passing true,
    // as below, includes inactive ones.
    EXPECT_EQ(m_Scene.FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{r1}));
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 3u);
}

TEST_F(LifeCycleTest, ReloadKeepsSurvivorsAndRebuildsTheRest)
{
    int loads = 0;
    m_Scene.SetSceneLoader(
        [&](Scene& _Scene, const std::string&)
        {
            ++loads;
            _Scene.CreateObject("fresh")->AddComponent<Recorder>("F");
        });
    // Loads at once, so the fresh object is already the first root when it is read below.
    m_Scene.LoadScene("Game");
    GameObject* keeper = Create("keeper");
    keeper->SetSurvivesReload(true);
    Ref<GameObject> fresh(m_Scene.GetRootObjects()[0]);
    auto* r = Create("reloader")->AddComponent<Recorder>("R");
    // Asks for a reload from inside an update, while the component that asks belongs to the scene
    // being replaced.
    r->m_OnUpdate = [&] { m_Scene.LoadScene("Game"); };
    Step();
    EXPECT_EQ(loads, 2);
    EXPECT_FALSE(fresh);
    EXPECT_TRUE(Ref<GameObject>(keeper));
    // The keeper and the newly built fresh object. The reloader was not marked to survive, so it
    // is gone, and with it the hook that would load again.
    ASSERT_EQ(m_Scene.GetRootObjects().size(), 2u);
}

TEST_F(LifeCycleTest, WorldTransformFollowsTheParent)
{
    GameObject* parent = Create("p");
    GameObject* child = Create("c", parent);
    parent->SetLocalPosition({1, 0, 0});
    parent->SetLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    child->SetLocalPosition({0, 0, 1});
    glm::vec3 p = child->GetPosition();
    // A turn of 90 degrees about y takes the child's offset (0, 0, 1) to (1, 0, 0), and the
    // parent's position adds 1 more.
    EXPECT_NEAR(p.x, 2.f, 1e-5f);
    EXPECT_NEAR(p.z, 0.f, 1e-5f);
    // Leaving the parent keeps the world position, so the local position has to change to match.
    child->SetParent(nullptr);
    EXPECT_NEAR(child->GetPosition().x, 2.f, 1e-5f);
}

TEST_F(LifeCycleTest, OnDestroyMayDestroyOtherObjects)
{
    // A component that takes another object with it when it goes.
    struct Owner : Component
    {
        GameObject* m_Other = nullptr;
        // Runs while the scene is already removing objects, so the scene must accept new requests
        // at that point.
        void OnDestroy() override { GetScene().Destroy(m_Other); }
    };
    GameObject* a = Create("a");
    GameObject* b = Create("b");
    GameObject* c = Create("c", b);
    a->AddComponent<Owner>()->m_Other = b;
    // Completes the chain: a takes b, c goes with its parent b, and c takes d. Destroying a must
    // therefore empty the scene.
    c->AddComponent<Owner>()->m_Other = Create("d");
    // The object d was created last, so it is the last root.
    Ref<GameObject> d(m_Scene.GetRootObjects().back());
    Step();
    m_Scene.Destroy(a);
    Step(2);
    EXPECT_TRUE(m_Scene.GetRootObjects().empty());
    EXPECT_FALSE(d);
}
