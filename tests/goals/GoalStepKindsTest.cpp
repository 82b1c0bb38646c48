// The goal step kinds with the real astronaut: each shows its text and arrow on its begin and ends,
// saved, when its thing happens — or ends at once, showing nothing, when its task is done already.
// Also the camera pan there and back, its replay, and a push of the joystick taking the pan back.
#include "combat/CombatFixture.h"

#include "camera/MainCamera.h"
#include "economy/Currency.h"
#include "economy/CurrencyZone_Pickable.h"
#include "economy/NeedCurrency.h"
#include "goals/GoalCondition.h"
#include "goals/GoalLinks.h"
#include "goals/GoalStep_CollectCurrency.h"
#include "goals/GoalStep_CollectFromExtractor.h"
#include "goals/GoalStep_CollectFromWorkerHouse.h"
#include "goals/GoalStep_CollectUniqueCurrency.h"
#include "goals/GoalStep_ExtendBubble.h"
#include "goals/GoalStep_GoToDesk.h"
#include "goals/GoalStep_KillEnemy.h"
#include "goals/GoalStep_RepairBridge.h"
#include "goals/GoalStep_RepairSpaceShip.h"
#include "goals/GoalStep_SaveAstronaut.h"
#include "goals/GoalStep_SellResources.h"
#include "goals/GoalStep_UnlockExtractor.h"
#include "goals/GoalStep_UnlockTransformator.h"
#include "goals/GoalStep_UnlockWorkerHouse.h"
#include "goals/GoalStep_UpgradeCharacter.h"
#include "goals/GoalStep_UpgradeExtractor.h"
#include "goals/GoalStep_ZoomOut.h"
#include "goals/GoalWording.h"
#include "platform/render/scene/Camera.h"
#include "production/Converter.h"
#include "production/GenerateCurrency.h"
#include "revival/BubbleSpot.h"
#include "revival/Revivable_Repairable.h"
#include "upgrades/LevelUpgradeData.h"
#include "workers/Revivable_Worker.h"

using namespace Engine;

namespace
{
// Records what a step asks of the goal view. Texts go through the real GoalWording, so the tests
// compare the finished text with its values and icon filled in.
struct FakeGoalView : Component, IGoalView
{
    GoalWording m_Wording;
    bool m_Shown = false;
    // Counts the calls as well, because a goal shown and hidden again between two checks would
    // leave m_Shown false.
    int m_ShowCount = 0;
    // The step clears this while a pan runs and sets it when the return pan ends.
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
    // Left empty so that the condition does not fulfil itself when checked; only Begin() validates
    // it.
    void CheckBegin() override {}
};
} // namespace

// Puts one goal step of any kind into the astronaut's level. LaunchStep builds the world with the
// step held back, the test then prepares or waits, Begin() releases the step, and the fake view,
// the arrow and fog counts and the save show what it did.
class GoalStepKindsTest : public CombatTest
{
protected:
    // These pointers belong to the current scene and are set again by each LaunchStep, so a copy
    // must not be used after the next launch.
    FakeGoalView* m_View = nullptr;
    MainCamera* m_Camera = nullptr;
    HeldCondition* m_Hold = nullptr;
    ShownGoalStep* m_Step = nullptr;
    // The two upgrade tables belong to the fixture and outlive each scene, since steps and
    // machines point at them.
    UpgradeData m_Upgrade;
    LevelUpgradeData m_MachineTable;

    void SetUp() override
    {
        // The base goes first, as the templates below are added to the content folder.
        CombatTest::SetUp();
        // Arrows() and FogZones() count objects by the names given in these templates, so the
        // names have to change together. The child of the fog template has another name and is not
        // counted.
        m_Content.Write("templates/Arrow.json",
                        R"({"name": "Arrow", "components": [{"type": "GoalArrow"}]})");
        m_Content.Write("templates/Fog.json", R"({"name": "Fog",
            "components": [{"type": "FogClearZone", "m_Renderer": "Disc"}],
            "children": [{"name": "Disc", "components": [{"type": "MeshRenderer"}]}]})");
        m_Content.Write("templates/Circle.json", R"({"components": [{"type": "Circle", "m_Radius": 0.5}]})");
        m_Upgrade.m_SaveKey = "GoalTestUpgrade";
        // Three empty steps are enough, since the tests only need an upgrade that can be bought.
        m_Upgrade.m_Steps.resize(3);
        m_MachineTable.m_SaveKey = "GoalTestMachine";
        // Three equal steps, so that a machine can be upgraded with the same frequency and spots
        // at each level.
        m_MachineTable.m_Steps.assign(
            3, {{{LevelUpgrade::MACHINE_FREQUENCY, 2.f}, {LevelUpgrade::MACHINE_SPOTS, 3.f}}, {}, 0});
    }

    // The astronaut's level with one step of kind T, held back by a condition; _Setup adds its world.
    template <class T> T* LaunchStep(const std::string& _Name, const std::function<void(T&)>& _Setup)
    {
        // Filled in by the callback, which LaunchPlayer runs before it returns; the reference to
        // this local is therefore still good when it is used.
        T* step = nullptr;
        LaunchPlayer(
            [&]
            {
                m_View = Add<FakeGoalView>("GoalView");
                GameObject* camera = Create("MainCamera");
                camera->AddComponent<Camera>();
                m_Camera = camera->AddComponent<MainCamera>();
                // The object's name is also the key under which the goal is saved as reached, so
                // two launches in one test need different names.
                GameObject* object = Create(_Name, m_Level->GetGameObject());
                step = object->AddComponent<T>();
                m_Hold = object->AddComponent<HeldCondition>();
                // With this condition in the list the step waits for Begin(), which gives the test
                // time to finish or change its world first.
                step->m_BeginConditions = {m_Hold};
                step->m_GoalArrowPrefab = Template("Arrow");
                step->m_FogClearZonePrefab = Template("Fog");
                // One leg of a pan takes 0.1 + 0.2 + 0.1 = 0.4 s. The waits in the pan tests are
                // worked out from this sum.
                step->m_PanStartDelay = 0.1f;
                step->m_PanDuration = 0.2f;
                step->m_PanEndDelay = 0.1f;
                // The step is the only one in the level, so after it ends the level has no current
                // step.
                m_Level->m_GoalSteps = {step};
                // Runs last, so a case can add its world and change the defaults set above while
                // the launch is still being built.
                _Setup(*step);
            });
        m_Step = step;
        return step;
    }
    void Begin() { m_Hold->ValidateCondition(); }
    // Asks the save and not the step, so it proves that the end was recorded.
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
        // The zone is a child of the repairable, and its price is never paid in these tests; they
        // raise its onValidated event instead.
        auto* need = Create("Zone", object)->AddComponent<NeedCurrency>();
        need->m_Needs.push_back({Stone(), 5});
        repairable->m_NeedCurrency = need;
        return repairable;
    }
    // An extractor at _At with its unlock price, saved under _Key.
    GenerateCurrency* AddExtractor(glm::vec3 _At, const std::string& _Key)
    {
        GameObject* object = Place("Extractor", _At);
        // The goods double as the price of the unlock, and they also give the icon shown in the
        // texts.
        auto* machine = object->AddComponent<GenerateCurrency>();
        machine->m_CurrencyData = Stone();
        machine->m_NeedCurrency = Create("Unlock", object)->AddComponent<NeedCurrency>();
        machine->m_NeedCurrency->m_Needs.push_back({Stone(), 2});
        // Unlock and upgrade state is kept under this key, so a key used in an earlier launch
        // could bring back a machine that is already unlocked.
        machine->m_UpgradeSaveKey = _Key;
        machine->m_UpgradeData = &m_MachineTable;
        return machine;
    }
    // A stranded worker at _At, out of the air every case lays.
    Revivable_Worker* AddWorker(glm::vec3 _At)
    {
        // The place decides the state: a worker inside the circle of air would not stay stranded,
        // so callers pass points beyond its radius of 20.
        return Place("Worker", _At)->AddComponent<Revivable_Worker>();
    }
};

TEST_F(GoalStepKindsTest, EachKindShowsItselfEndsWhenItsThingHappensAndEndsAtOnceWhenDoneAlready)
{
    // Builds the step of one kind and its world; returns what makes its task done.
    using Make = std::function<std::function<void()>(const std::string& _Name)>;
    // One row for each kind of step. The loop below runs a row twice where it can: once with the
    // task done after the begin, once before.
    struct KindCase
    {
        const char* m_Name;
        // Called anew for each run, since each run has its own scene and its own save name.
        Make m_Make;
        // Compared as the beginning of the text, so a row may stop short where the rest is not
        // known here.
        std::string m_Text;       // shown at its begin
        bool m_Pointed = true;    // an arrow, a fog zone and a pan
        glm::vec3 m_ArrowAt{0.f}; // where the (first) arrow stands
        // With 0 the row expects one arrow and one fog zone if it is pointed. With 2 it expects
        // two arrows and no fog zone.
        int m_Tour = 0;           // places pointed at beyond one: an arrow each, no fog zone
        bool m_DoneBefore = true; // its task can be done before it begins
    };
    // About 7.2 from the origin, so well inside the circle of air.
    const glm::vec3 at(6.f, 0.f, 4.f);
    // 28 from the origin and so outside the radius of 20, where workers stay stranded.
    const glm::vec3 far1(28.f, 0.f, 0.f), far2(0.f, 0.f, 28.f); // out of the air and the astronaut's range
    const KindCase cases[] = {
        {"ZoomOut",
         [&](const std::string& _Name)
         {
             // Zooming has no place in the world, so the row expects neither arrow nor fog zone.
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
                                                      // The first %v is the progress, the second the goal
                                                      // and %i the icon, which gives "0/3" and the Stone
                                                      // sprite.
                                                      _S.m_Wording = "%v/%v %i";
                                                  });
             return [this] { m_Stack->GiveCurrency(Stone(), 3); };
         },
         "0/3 <sprite name=\"Stone\">", true, at},
        {"CollectUniqueCurrency",
         [&](const std::string& _Name)
         {
             // The setup writes this local through a reference while LaunchStep runs. The returned
             // lambda copies the pointer, because the local is gone by the time it is called.
             Currency* piece = nullptr;
             LaunchStep<GoalStep_CollectUniqueCurrency>(_Name,
                                                        [&](GoalStep_CollectUniqueCurrency& _S)
                                                        {
                                                            piece =
                                                                Place("Piece", at)->AddComponent<Currency>();
                                                            // The step takes its icon from the piece, so the
                                                            // expected text names Fuel although the row sets no
                                                            // currency on the step itself.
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
                                                   // The spot has a single level, so validating this
                                                   // one zone is all the task asks for.
                                                   spot->m_Levels.push_back({zone, 2.f, {}});
                                                   _S.m_BubbleSpot = spot;
                                                   _S.m_Wording = "Pay the spot";
                                               });
             // Raising the event stands for paying the zone in full, which would need the
             // astronaut to carry goods there.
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
                 // Buying comes first for the run that is done beforehand; in the live run
                 // reaching the desk alone would end the step.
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
             // The purchase goes through the desk and not straight to the upgrade data, so the
             // desk's own handling is part of the test.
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
             // Receiving the money is enough, as the step measures the amount of money and no sale
             // takes place.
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
                                                   // Built inside the setup so that the repairable
                                                   // exists before the step that points at it starts.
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
                                                      // The icon comes from the step's own m_SpaceShipIcon
                                                      // and not from the price, so the text says Ship and
                                                      // not Stone.
                                                      _S.m_Wording = "Fly %i";
                                                  });
             // The arrow of this kind stands 3 above the ship, unlike the bridge's, which stands
             // at the target itself.
             return [ship] { ship->m_NeedCurrency->onValidated.Invoke(); };
         },
         "Fly <sprite name=\"Ship\">", true, at + glm::vec3(0.f, 3.f, 0.f)},
        {"SaveAstronaut",
         [&](const std::string& _Name)
         {
             std::vector<Revivable_Worker*> workers;
             LaunchStep<GoalStep_SaveAstronaut>(_Name,
                                                [&](GoalStep_SaveAstronaut& _S)
                                                {
                                                    // The first worker in the list gets the arrow whose
                                                    // position is checked, so the row expects far1.
                                                    workers = {AddWorker(far1), AddWorker(far2)};
                                                    _S.m_Astronauts = {workers[0], workers[1]};
                                                    _S.m_Icon = "Worker";
                                                    _S.m_Wording = "Rescue %i";
                                                });
             return [workers]
             {
                 // Both have to be revived, as one alone leaves the step running.
                 for (Revivable_Worker* worker : workers)
                     worker->Revive(true);
             };
         },
         "Rescue <sprite name=\"Worker\">", true, far1, 2},
        {"UnlockWorkerHouse",
         [&](const std::string& _Name)
         {
             Revivable_Repairable* house = nullptr;
             LaunchStep<GoalStep_UnlockWorkerHouse>(_Name,
                                                    [&](GoalStep_UnlockWorkerHouse& _S)
                                                    {
                                                        house = AddRepairable(at);
                                                        _S.m_WorkerHouse = house;
                                                        _S.m_Wording = "Repair the house";
                                                    });
             // Validating the need repairs the house, the same way as for the bridge and the ship.
             return [house] { house->m_NeedCurrency->onValidated.Invoke(); };
         },
         "Repair the house", true, at},
        {"CollectFromWorkerHouse",
         [&](const std::string& _Name)
         {
             CurrencyZone_Pickable* tray = nullptr;
             LaunchStep<GoalStep_CollectFromWorkerHouse>(
                 _Name,
                 [&](GoalStep_CollectFromWorkerHouse& _S)
                 {
                     tray = Place("Tray", at)->AddComponent<CurrencyZone_Pickable>();
                     _S.m_WorkerHouse = tray;
                     _S.m_CurrencyData = Stone();
                     _S.m_Amount = 2;
                     _S.m_Wording = "%v/%v %i";
                 });
             return [tray]
             {
                 // Each pick counts as one, so two picks meet the amount of 2.
                 tray->onPickCurrency.Invoke();
                 tray->onPickCurrency.Invoke();
             };
         },
         "0/2 <sprite name=\"Stone\">", true, at, 0, false},
        {"UnlockExtractor",
         [&](const std::string& _Name)
         {
             GenerateCurrency* machine = nullptr;
             LaunchStep<GoalStep_UnlockExtractor>(_Name,
                                                  [&](GoalStep_UnlockExtractor& _S)
                                                  {
                                                      // Using the step's name as the save key gives the
                                                      // live run and the run done beforehand separate
                                                      // machines in the save.
                                                      machine = AddExtractor(at, _Name);
                                                      _S.m_Extractor = machine;
                                                      _S.m_Wording = "Unlock %i";
                                                  });
             // The event unlocks the machine without the two pieces of Stone being carried to it.
             return [machine] { machine->m_NeedCurrency->onValidated.Invoke(); };
         },
         "Unlock <sprite name=\"Stone\">", true, at},
        {"CollectFromExtractor",
         [&](const std::string& _Name)
         {
             GenerateCurrency* machine = nullptr;
             LaunchStep<GoalStep_CollectFromExtractor>(_Name,
                                                       [&](GoalStep_CollectFromExtractor& _S)
                                                       {
                                                           machine = AddExtractor(at, _Name);
                                                           _S.m_Extractor = machine;
                                                           _S.m_Wording = "Take %i";
                                                       });
             // One pick ends the step. This row and the worker house's are not run a second time,
             // since a pick made before the begin does not count as done.
             return [machine] { machine->onPickCurrency.Invoke(); };
         },
         "Take <sprite name=\"Stone\">", true, at, 0, false},
        {"UpgradeExtractor",
         [&](const std::string& _Name)
         {
             GenerateCurrency* machine = nullptr;
             LaunchStep<GoalStep_UpgradeExtractor>(_Name,
                                                   [&](GoalStep_UpgradeExtractor& _S)
                                                   {
                                                       machine = AddExtractor(at, _Name);
                                                       _S.m_Extractor = machine;
                                                       _S.m_UpgradeLevel = 1;
                                                       _S.m_Wording = "Upgrade %i";
                                                   });
             return [machine]
             {
                 // The machine is unlocked first and then upgraded once, which reaches the level
                 // of 1 the step asks for.
                 machine->m_NeedCurrency->onValidated.Invoke();
                 machine->Upgrade();
             };
         },
         "Upgrade <sprite name=\"Stone\">", true, at},
        {"UnlockTransformator",
         [&](const std::string& _Name)
         {
             Converter* converter = nullptr;
             LaunchStep<GoalStep_UnlockTransformator>(
                 _Name,
                 [&](GoalStep_UnlockTransformator& _S)
                 {
                     GameObject* object = Place("Converter", at);
                     converter = object->AddComponent<Converter>();
                     auto* need = Create("Zone", object)->AddComponent<NeedCurrency>();
                     need->m_Needs.push_back({Stone(), 3});
                     converter->m_NeedCurrency = need;
                     // The converter takes Stone and makes Crystal; the text shows what it makes,
                     // so the expected icon is Crystal.
                     converter->m_TargetCurrency = Crystal();
                     _S.m_Transformator = converter;
                     _S.m_Wording = "Make %i";
                 });
             return [converter] { converter->m_NeedCurrency->onValidated.Invoke(); };
         },
         "Make <sprite name=\"Crystal\">", true, at},
        {"KillEnemy",
         [&](const std::string& _Name)
         {
             std::vector<Enemy*> enemies;
             LaunchStep<GoalStep_KillEnemy>(
                 _Name,
                 [&](GoalStep_KillEnemy& _S)
                 {
                     // Both stand out of the astronaut's range, so they die only when the row's
                     // action hits them.
                     enemies = {AddEnemy("Crawler", far1), AddEnemy("Crawler", far2)};
                     _S.m_Enemies = {enemies[0], enemies[1]};
                     _S.m_Amount = 2;
                     _S.m_Wording = "%v/%v";
                 });
             return [enemies]
             {
                 // 1000 is far more than an enemy here survives, so one hit each makes two kills.
                 for (Enemy* enemy : enemies)
                     enemy->TakeDamage(nullptr, 1000.f);
             };
         },
         "0/2", true, far1, 2},
    };
    for (const KindCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // The upgrade outlives the scene, so each run gets its own key and starts with nothing
        // bought.
        m_Upgrade.m_SaveKey = std::string(c.m_Name) + "Live";
        std::function<void()> done = c.m_Make(std::string(c.m_Name) + "Live");
        Oxygen({0.f, 0.f, 0.f}, 20.f);
        // Two frames let the circle of air take effect on the world before the step begins.
        Step(2);
        Begin();
        // No frame runs between Begin() and these checks, so the step starts and shows its text
        // within the call.
        EXPECT_TRUE(m_Step->IsStarted());
        EXPECT_TRUE(m_View->m_Shown);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // "starts with" test. The row for the character upgrade needs it, as its text stops inside
        // the icon's name.
        EXPECT_EQ(m_View->m_Wording.GetText().rfind(c.m_Text, 0), 0u) << m_View->m_Wording.GetText();
        // The arrows and fog zones are counted a frame after the begin.
        Step(1);
        // The three shapes are 0 arrows and 0 fog zones for ZoomOut, 1 and 1 for RepairBridge, and
        // 2 and 0 for KillEnemy.
        EXPECT_EQ(Arrows(), c.m_Tour ? c.m_Tour : c.m_Pointed ? 1 : 0);
        EXPECT_EQ(FogZones(), c.m_Pointed && !c.m_Tour ? 1 : 0);
        if (c.m_Pointed && m_Step->GetGoalArrow())
        {
            EXPECT_EQ(m_Step->GetGoalArrow()->GetPosition(), c.m_ArrowAt);
        }
        // Checked just before the task is done, so that the later check cannot pass on a goal that
        // was saved too early.
        EXPECT_FALSE(Reached());
        done();
        // One frame lets the destroyed arrow and fog zone disappear before they are counted.
        Step(1);
        EXPECT_FALSE(m_Step->IsStarted());
        EXPECT_TRUE(Reached()) << "saved as reached";
        EXPECT_FALSE(m_View->m_Shown);
        EXPECT_EQ(Arrows(), 0) << "the arrow goes with the step";
        EXPECT_EQ(FogZones(), 0);
        EXPECT_EQ(m_Level->GetGoalStep(), nullptr);
        if (!c.m_DoneBefore)
            continue;

        // The same task done before the step begins: it ends at once and shows nothing.
        m_Upgrade.m_SaveKey = std::string(c.m_Name) + "Done";
        // This replaces the whole scene, so the old action, which still points at objects of the
        // last one, has to be replaced too. The new view starts with a show count of 0.
        done = c.m_Make(std::string(c.m_Name) + "Done");
        Oxygen({0.f, 0.f, 0.f}, 20.f);
        Step(2);
        // The order is the point of this run: the task is done while the condition still holds the
        // step back.
        done();
        Begin();
        Step(1);
        EXPECT_TRUE(Reached()) << "done already";
        EXPECT_FALSE(m_Step->IsStarted());
        // The count, unlike m_Shown, would also catch a goal that was shown for a moment and then
        // hidden.
        EXPECT_EQ(m_View->m_ShowCount, 0);
        EXPECT_EQ(Arrows(), 0);
        EXPECT_EQ(FogZones(), 0);
    }
}

// Follows one pan by the clock. A leg takes 0.4 s, so the way there and back takes 0.8 s, and the
// checks are placed inside and after that span.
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
    // Half of the first leg: the camera is on its way and the astronaut is held.
    StepFor(0.2f);
    EXPECT_TRUE(m_Player->IsBlocked()) << "held while the camera looks away";
    EXPECT_FALSE(m_View->m_CanReplay);
    StepFor(1.f); // there (0.4 s) and back (0.4 s)
    EXPECT_FALSE(m_Player->IsBlocked());
    EXPECT_TRUE(m_View->m_CanReplay) << "the return pan ended";

    // Asking for a replay through the view starts the same tour again.
    m_View->onReplayPanCamera.Invoke(true);
    StepFor(0.1f);
    EXPECT_TRUE(m_Player->IsBlocked());
    EXPECT_TRUE(m_Camera->IsInTransition());
    Push({1.f, 0.f});
    // Two frames give the push time to be read and to end the tour.
    Step(2, c_Dt);
    EXPECT_FALSE(m_Player->IsBlocked()) << "a push takes the astronaut back";
    EXPECT_FALSE(m_Camera->IsInTransition());
    EXPECT_TRUE(m_View->m_CanReplay);
    Release();
    // Longer than the 0.8 s of a full tour, so a leg still waiting would have blocked the
    // astronaut again.
    StepFor(1.f);
    EXPECT_FALSE(m_Player->IsBlocked()) << "the rest of the tour was dropped";
}

TEST_F(GoalStepKindsTest, ARescueStepWaitsForEveryWorkerAndTakesEachOnesArrowOffWhenItIsRescued)
{
    std::vector<Revivable_Worker*> workers;
    LaunchStep<GoalStep_SaveAstronaut>(
        "Rescue",
        [&](GoalStep_SaveAstronaut& _S)
        {
            // No circle of air is laid in this test, so both workers stay stranded until they are
            // revived by hand.
            workers = {AddWorker({28.f, 0.f, 0.f}), AddWorker({0.f, 0.f, 28.f})};
            _S.m_Astronauts = {workers[0], workers[1]};
        });
    Begin();
    Step(1);
    EXPECT_EQ(Arrows(), 2);
    workers[0]->Revive(true);
    // The first worker's arrow is gone a frame after the rescue.
    Step(1);
    EXPECT_TRUE(m_Step->IsStarted()) << "the second worker still waits";
    EXPECT_EQ(Arrows(), 1);
    // The target moves on to the worker who is still waiting.
    EXPECT_EQ(m_Step->GetTarget(), workers[1]->GetGameObject());
    workers[1]->Revive(true);
    // No frame is needed here: the last rescue ends the step within the call to Revive.
    EXPECT_TRUE(Reached());
}

TEST_F(GoalStepKindsTest, AKillStepCountsTheDeadToursTheLivingAndDropsAnArrowAtTheFirstHit)
{
    std::vector<Enemy*> enemies;
    LaunchStep<GoalStep_KillEnemy>("Kill",
                                   [&](GoalStep_KillEnemy& _S)
                                   {
                                       // Three enemies in a row, so that one can be dead before
                                       // the begin, one wounded and one untouched.
                                       for (float z : {24.f, 28.f, 32.f})
                                           enemies.push_back(AddEnemy("Crawler", {20.f, 0.f, z}));
                                       _S.m_Enemies = {enemies[0], enemies[1], enemies[2]};
                                       _S.m_Amount = 3;
                                       _S.m_Wording = "%v/%v";
                                   });
    // Killed before the step begins, and still expected in its count of 1/3 below.
    enemies[0]->TakeDamage(nullptr, 1000.f);
    Begin();
    Step(1);
    EXPECT_EQ(m_View->m_Wording.GetText(), "1/3");
    EXPECT_EQ(Arrows(), 2) << "the living only";
    // Two enemies: there, to the next and back, 0.4 s each.
    StepFor(1.f);
    // The full tour is three legs, 3 * 0.4 = 1.2 s, and only a little over 1 s has passed.
    EXPECT_TRUE(m_Player->IsBlocked()) << "still touring";
    StepFor(0.4f);
    EXPECT_FALSE(m_Player->IsBlocked());
    EXPECT_TRUE(m_View->m_CanReplay);

    // Too little to kill, so the arrow goes while the count stays at 1/3.
    enemies[1]->TakeDamage(nullptr, 0.1f);
    Step(1);
    EXPECT_EQ(Arrows(), 1) << "hit, it needs no arrow";
    EXPECT_EQ(m_View->m_Wording.GetText(), "1/3");
    enemies[1]->TakeDamage(nullptr, 1000.f);
    // The text changes inside TakeDamage, without waiting for a frame.
    EXPECT_EQ(m_View->m_Wording.GetText(), "2/3");
    enemies[2]->TakeDamage(nullptr, 1000.f);
    EXPECT_TRUE(Reached());
    EXPECT_FALSE(m_View->m_Shown);
}

namespace
{
// The desk screen's buttons and its tutorial arrows.
struct FakeGoalDesk : Component, IDeskView, IGoalDeskView
{
    // Keeps the order of registration, which lets a test compare the full desk before and after a
    // tutorial.
    std::vector<const UpgradeData*> m_Buttons;
    const UpgradeData* m_UpgradeArrow = nullptr;
    bool m_SellArrow = false;
    void Show(bool) override {}
    void Hide() override {}
    void RegisterUpgrade(const UpgradeData* _UpgradeData) override { m_Buttons.push_back(_UpgradeData); }
    void ClearUpgrades() override { m_Buttons.clear(); }
    void RefreshUpgrades() override {}
    void EnableUpgradeArrow(bool _Enabled, const UpgradeData* _UpgradeData) override
    {
        // Holds the upgrade pointed at, or null once the arrow is switched off, whichever upgrade
        // is passed then.
        m_UpgradeArrow = _Enabled ? _UpgradeData : nullptr;
    }
    void EnableSellArrow(bool _Enabled) override { m_SellArrow = _Enabled; }
};
} // namespace

TEST_F(GoalStepKindsTest, DeskStepsPointAtTheirButtonAndATutorialUpgradeShowsOnlyItsOwn)
{
    // Turned off so that the fake added below can take the part of the desk view.
    m_WithDeskView = false;
    FakeGoalDesk* desk = nullptr;
    LaunchStep<GoalStep_UpgradeCharacter>("Upgrade",
                                          [&](GoalStep_UpgradeCharacter& _S)
                                          {
                                              desk = Add<FakeGoalDesk>("DeskView");
                                              _S.m_IsTuto = true;
                                              _S.m_DeskTr = m_DeskSpot;
                                              _S.m_UpgradeData = &m_Upgrade;
                                          });
    // Taken before the begin, because the tutorial step replaces the registered buttons with its
    // own.
    const std::vector<const UpgradeData*> all = m_Desk->GetUpgrades();
    Begin();
    EXPECT_EQ(desk->m_Buttons, std::vector<const UpgradeData*>{&m_Upgrade});
    EXPECT_EQ(desk->m_UpgradeArrow, &m_Upgrade);
    // The same 0.2 s after which the pan test finds the astronaut blocked by an ordinary step.
    StepFor(0.2f);
    EXPECT_FALSE(m_Player->IsBlocked()) << "a tutorial upgrade plays no pan";
    // Buying the upgrade ends the step, which has to give back the full list of buttons and take
    // its arrow away.
    m_Desk->Upgrade(&m_Upgrade, false);
    EXPECT_TRUE(Reached());
    EXPECT_EQ(desk->m_Buttons, all) << "the full desk is back";
    EXPECT_EQ(desk->m_UpgradeArrow, nullptr);

    LaunchStep<GoalStep_SellResources>("Sell",
                                       [&](GoalStep_SellResources& _S)
                                       {
                                           // The second launch destroyed the first desk, so the
                                           // pointer has to be set to the new one.
                                           desk = Add<FakeGoalDesk>("DeskView");
                                           _S.m_MoneyData = Money();
                                           _S.m_MoneyGoal = 5;
                                       });
    Begin();
    // A selling step has no upgrade to point at and switches on the sell button's arrow instead.
    EXPECT_TRUE(desk->m_SellArrow);
    m_Stack->GiveCurrency(Money(), 5);
    Step(1);
    EXPECT_TRUE(Reached());
    EXPECT_FALSE(desk->m_SellArrow);
}
