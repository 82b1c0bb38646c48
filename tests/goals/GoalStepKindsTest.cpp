// The goal step kinds with the real astronaut: each shows its text and arrow on its begin and ends,
// saved, when its thing happens — or ends at once, showing nothing, when its task is done already.
// Also the camera pan there and back, its replay, and a push of the joystick taking the pan back.
#include "player/PlayerTestFixture.h"

#include "camera/MainCamera.h"
#include "economy/Currency.h"
#include "economy/NeedCurrency.h"
#include "goals/GoalCondition.h"
#include "goals/GoalLinks.h"
#include "goals/GoalStep_CollectCurrency.h"
#include "goals/GoalStep_CollectUniqueCurrency.h"
#include "goals/GoalStep_ExtendBubble.h"
#include "goals/GoalStep_GoToDesk.h"
#include "goals/GoalStep_RepairBridge.h"
#include "goals/GoalStep_RepairSpaceShip.h"
#include "goals/GoalStep_SellResources.h"
#include "goals/GoalStep_UpgradeCharacter.h"
#include "goals/GoalStep_ZoomOut.h"
#include "goals/GoalWording.h"
#include "platform/render/scene/Camera.h"
#include "revival/BubbleSpot.h"
#include "revival/Revivable_Repairable.h"

using namespace Engine;

namespace
{
struct FakeGoalView : Component, IGoalView
{
    GoalWording m_Wording;
    bool m_Shown = false;
    int m_ShowCount = 0;
    bool m_CanReplay = true;
    void SetWording(const std::string& _Wording) override { m_Wording.Set(_Wording); }
    void SetWordingValue(int _Value) override { m_Wording.SetValue(_Value); }
    void SetWordingIcon(const std::string& _Name) override { m_Wording.SetIcon(_Name); }
    void ShowGoal() override
    {
        m_Shown = true;
        ++m_ShowCount;
    }
    void HideGoal() override { m_Shown = false; }
    void CanReplayPanCam(bool _CanReplay) override { m_CanReplay = _CanReplay; }
    bool CanReplayPanCam() const override { return m_CanReplay; }
};

// Holds its step back until released.
struct HeldCondition : GoalCondition
{
    void CheckBegin() override {}
};
} // namespace

class GoalStepKindsTest : public PlayerTest
{
protected:
    FakeGoalView* m_View = nullptr;
    MainCamera* m_Camera = nullptr;
    HeldCondition* m_Hold = nullptr;
    ShownGoalStep* m_Step = nullptr;
    UpgradeData m_Upgrade;

    void SetUp() override
    {
        PlayerTest::SetUp();
        m_Content.Write("templates/Arrow.json",
                        R"({"name": "Arrow", "components": [{"type": "GoalArrow"}]})");
        m_Content.Write("templates/Fog.json", R"({"name": "Fog",
            "components": [{"type": "FogClearZone", "m_Renderer": "Disc"}],
            "children": [{"name": "Disc", "components": [{"type": "MeshRenderer"}]}]})");
        m_Content.Write("templates/Circle.json", R"({"components": [{"type": "Circle", "m_Radius": 0.5}]})");
        m_Upgrade.m_SaveKey = "GoalTestUpgrade";
        m_Upgrade.m_Steps.resize(3);
    }

    // The astronaut's level with one step of kind T, held back by a condition; _Setup adds its world.
    template <class T> T* LaunchStep(const std::string& _Name, const std::function<void(T&)>& _Setup)
    {
        T* step = nullptr;
        LaunchPlayer(
            [&]
            {
                m_View = Add<FakeGoalView>("GoalView");
                GameObject* camera = Create("MainCamera");
                camera->AddComponent<Camera>();
                m_Camera = camera->AddComponent<MainCamera>();
                GameObject* object = Create(_Name, m_Level->GetGameObject());
                step = object->AddComponent<T>();
                m_Hold = object->AddComponent<HeldCondition>();
                step->m_BeginConditions = {m_Hold};
                step->m_GoalArrowPrefab = Template("Arrow");
                step->m_FogClearZonePrefab = Template("Fog");
                step->m_PanStartDelay = 0.1f;
                step->m_PanDuration = 0.2f;
                step->m_PanEndDelay = 0.1f;
                m_Level->m_GoalSteps = {step};
                _Setup(*step);
            });
        m_Step = step;
        return step;
    }
    void Begin() { m_Hold->ValidateCondition(); }
    bool Reached() { return Save().IsGoalReached(m_Step->GetGameObject()->GetName()); }
    int Arrows() const { return CountObjects("Arrow"); }
    int FogZones() const { return CountObjects("Fog"); }

    GameObject* Place(const std::string& _Name, glm::vec3 _At)
    {
        GameObject* object = Create(_Name);
        object->SetPosition(_At);
        return object;
    }
    // A repairable at _At (revived by the circle every case lays at the origin).
    Revivable_Repairable* AddRepairable(glm::vec3 _At)
    {
        GameObject* object = Place("Repairable", _At);
        auto* repairable = object->AddComponent<Revivable_Repairable>();
        auto* need = Create("Zone", object)->AddComponent<NeedCurrency>();
        need->m_Needs.push_back({Stone(), 5});
        repairable->m_NeedCurrency = need;
        return repairable;
    }
};

TEST_F(GoalStepKindsTest, EachKindShowsItselfEndsWhenItsThingHappensAndEndsAtOnceWhenDoneAlready)
{
    // Builds the step of one kind and its world; returns what makes its task done.
    using Make = std::function<std::function<void()>(const std::string& _Name)>;
    struct KindCase
    {
        const char* m_Name;
        Make m_Make;
        std::string m_Text;       // shown at its begin
        bool m_Pointed = true;    // an arrow, a fog zone and a pan
        glm::vec3 m_ArrowAt{0.f}; // where the arrow stands
    };
    const glm::vec3 at(6.f, 0.f, 4.f);
    const KindCase cases[] = {
        {"ZoomOut",
         [&](const std::string& _Name)
         {
             LaunchStep<GoalStep_ZoomOut>(_Name, [](GoalStep_ZoomOut& _S) { _S.m_Wording = "Zoom out"; });
             return [this] { m_Camera->ToggleZoom(); };
         },
         "Zoom out", false},
        {"CollectCurrency",
         [&](const std::string& _Name)
         {
             LaunchStep<GoalStep_CollectCurrency>(_Name,
                                                  [&](GoalStep_CollectCurrency& _S)
                                                  {
                                                      _S.m_CurrencyData = Stone();
                                                      _S.m_Amount = 3;
                                                      _S.m_TargetTr = Place("Rock", at);
                                                      _S.m_Wording = "%v/%v %i";
                                                  });
             return [this] { m_Stack->GiveCurrency(Stone(), 3); };
         },
         "0/3 <sprite name=\"Stone\">", true, at},
        {"CollectUniqueCurrency",
         [&](const std::string& _Name)
         {
             Currency* piece = nullptr;
             LaunchStep<GoalStep_CollectUniqueCurrency>(_Name,
                                                        [&](GoalStep_CollectUniqueCurrency& _S)
                                                        {
                                                            piece =
                                                                Place("Piece", at)->AddComponent<Currency>();
                                                            piece->m_CurrencyData = Fuel();
                                                            _S.m_TargetCurrency = piece;
                                                            _S.m_Wording = "%v/%v %i";
                                                        });
             return [piece] { piece->Collect(); };
         },
         "0/1 <sprite name=\"Fuel\">", true, at},
        {"ExtendBubble",
         [&](const std::string& _Name)
         {
             NeedCurrency* zone = nullptr;
             LaunchStep<GoalStep_ExtendBubble>(_Name,
                                               [&](GoalStep_ExtendBubble& _S)
                                               {
                                                   GameObject* object = Place("Spot", at);
                                                   auto* spot = object->AddComponent<BubbleSpot>();
                                                   spot->m_CirclePrefab = Template("Circle");
                                                   zone =
                                                       Create("Zone0", object)->AddComponent<NeedCurrency>();
                                                   spot->m_Levels.push_back({zone, 2.f, {}});
                                                   _S.m_BubbleSpot = spot;
                                                   _S.m_Wording = "Pay the spot";
                                               });
             return [zone] { zone->onValidated.Invoke(); };
         },
         "Pay the spot", true, at},
        {"GoToDesk",
         [&](const std::string& _Name)
         {
             LaunchStep<GoalStep_GoToDesk>(_Name,
                                           [&](GoalStep_GoToDesk& _S)
                                           {
                                               _S.m_DeskTr = m_DeskSpot;
                                               _S.m_UpgradeData = &m_Upgrade;
                                               _S.m_Wording = "To the desk";
                                           });
             // Reaching the desk ends it; an upgrade already bought has done its task.
             return [this]
             {
                 m_Upgrade.Upgrade();
                 m_DeskCharacter->Reach();
             };
         },
         "To the desk", true, glm::vec3(-4.f, 0.f, 1.f)},
        {"UpgradeCharacter",
         [&](const std::string& _Name)
         {
             LaunchStep<GoalStep_UpgradeCharacter>(_Name,
                                                   [&](GoalStep_UpgradeCharacter& _S)
                                                   {
                                                       _S.m_DeskTr = m_DeskSpot;
                                                       _S.m_UpgradeData = &m_Upgrade;
                                                       _S.m_Wording = "Upgrade %i";
                                                   });
             return [this] { m_Desk->Upgrade(&m_Upgrade, false); };
         },
         "Upgrade <sprite name=\"", true, glm::vec3(-4.f, 0.f, 1.f)},
        {"SellResources",
         [&](const std::string& _Name)
         {
             LaunchStep<GoalStep_SellResources>(_Name,
                                                [&](GoalStep_SellResources& _S)
                                                {
                                                    _S.m_MoneyData = Money();
                                                    _S.m_MoneyGoal = 5;
                                                    _S.m_Wording = "%v/%v %i";
                                                });
             return [this] { m_Stack->GiveCurrency(Money(), 5); };
         },
         "0/5 <sprite name=\"Money\">", false},
        {"RepairBridge",
         [&](const std::string& _Name)
         {
             Revivable_Repairable* bridge = nullptr;
             LaunchStep<GoalStep_RepairBridge>(_Name,
                                               [&](GoalStep_RepairBridge& _S)
                                               {
                                                   bridge = AddRepairable(at);
                                                   _S.m_Bridge = bridge;
                                                   _S.m_Wording = "Repair";
                                               });
             return [bridge] { bridge->m_NeedCurrency->onValidated.Invoke(); };
         },
         "Repair", true, at},
        {"RepairSpaceShip",
         [&](const std::string& _Name)
         {
             Revivable_Repairable* ship = nullptr;
             LaunchStep<GoalStep_RepairSpaceShip>(_Name,
                                                  [&](GoalStep_RepairSpaceShip& _S)
                                                  {
                                                      ship = AddRepairable(at);
                                                      _S.m_SpaceShip = ship;
                                                      _S.m_SpaceShipIcon = "Ship";
                                                      _S.m_Wording = "Fly %i";
                                                  });
             return [ship] { ship->m_NeedCurrency->onValidated.Invoke(); };
         },
         "Fly <sprite name=\"Ship\">", true, at + glm::vec3(0.f, 3.f, 0.f)},
    };
    for (const KindCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        m_Upgrade.m_SaveKey = std::string(c.m_Name) + "Live";
        std::function<void()> done = c.m_Make(std::string(c.m_Name) + "Live");
        Oxygen({0.f, 0.f, 0.f}, 20.f);
        Step(2);
        Begin();
        EXPECT_TRUE(m_Step->IsStarted());
        EXPECT_TRUE(m_View->m_Shown);
        EXPECT_EQ(m_View->m_Wording.GetText().rfind(c.m_Text, 0), 0u) << m_View->m_Wording.GetText();
        Step(1);
        EXPECT_EQ(Arrows(), c.m_Pointed ? 1 : 0);
        EXPECT_EQ(FogZones(), c.m_Pointed ? 1 : 0);
        if (c.m_Pointed && m_Step->GetGoalArrow())
        {
            EXPECT_EQ(m_Step->GetGoalArrow()->GetPosition(), c.m_ArrowAt);
        }
        EXPECT_FALSE(Reached());
        done();
        Step(1);
        EXPECT_FALSE(m_Step->IsStarted());
        EXPECT_TRUE(Reached()) << "saved as reached";
        EXPECT_FALSE(m_View->m_Shown);
        EXPECT_EQ(Arrows(), 0) << "the arrow goes with the step";
        EXPECT_EQ(FogZones(), 0);
        EXPECT_EQ(m_Level->GetGoalStep(), nullptr);

        // The same task done before the step begins: it ends at once and shows nothing.
        m_Upgrade.m_SaveKey = std::string(c.m_Name) + "Done";
        done = c.m_Make(std::string(c.m_Name) + "Done");
        Oxygen({0.f, 0.f, 0.f}, 20.f);
        Step(2);
        done();
        Begin();
        Step(1);
        EXPECT_TRUE(Reached()) << "done already";
        EXPECT_FALSE(m_Step->IsStarted());
        EXPECT_EQ(m_View->m_ShowCount, 0);
        EXPECT_EQ(Arrows(), 0);
        EXPECT_EQ(FogZones(), 0);
    }
}

TEST_F(GoalStepKindsTest, ThePanGoesThereAndBackCanBeReplayedAndGivesWayToTheJoystick)
{
    LaunchStep<GoalStep_CollectCurrency>("Collect",
                                         [&](GoalStep_CollectCurrency& _S)
                                         {
                                             _S.m_CurrencyData = Stone();
                                             _S.m_Amount = 3;
                                             _S.m_TargetTr = Place("Rock", {6.f, 0.f, 4.f});
                                         });
    Begin();
    StepFor(0.2f);
    EXPECT_TRUE(m_Player->IsBlocked()) << "held while the camera looks away";
    EXPECT_FALSE(m_View->m_CanReplay);
    StepFor(1.f); // there (0.4 s) and back (0.4 s)
    EXPECT_FALSE(m_Player->IsBlocked());
    EXPECT_TRUE(m_View->m_CanReplay) << "the return pan ended";

    m_View->onReplayPanCamera.Invoke(true);
    StepFor(0.1f);
    EXPECT_TRUE(m_Player->IsBlocked());
    EXPECT_TRUE(m_Camera->IsInTransition());
    Push({1.f, 0.f});
    Step(2, c_Dt);
    EXPECT_FALSE(m_Player->IsBlocked()) << "a push takes the astronaut back";
    EXPECT_FALSE(m_Camera->IsInTransition());
    EXPECT_TRUE(m_View->m_CanReplay);
    Release();
    StepFor(1.f);
    EXPECT_FALSE(m_Player->IsBlocked()) << "the rest of the tour was dropped";
}
