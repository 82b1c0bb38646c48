/*
 * Builds the running level that the astronaut's tests start from. SetUp fills the test's content
 * folder with shipped templates, animators and materials plus two tiny templates of its own.
 * LaunchPlayer then creates managers, HUD, level and astronaut in one batch, reads the astronaut's
 * links and moves the game to the GAME phase. Upgrade, Oxygen and Zone act on that running level,
 * so the order is SetUp, LaunchPlayer, then the helpers.
 */
#include "player/PlayerTestFixture.h"

#include "platform/content/Registry.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"
#include "platform/render/Primitives.h"
#include "platform/render/scene/MeshFilter.h"
#include "platform/ui/FadeGroup.h"

#include <filesystem>
#include <fstream>

using namespace Engine;

namespace
{
// Binary mode keeps the bytes free of newline translation. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadSource(const std::filesystem::path& _Path)
{
    std::ifstream in(_Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

void PlayerTest::SetUp()
{
    EconomyTest::SetUp();
    // No pointer or key left over from another test.
    Input::ReleaseAll();
    Input::BeginFrame();
    // The astronaut as the game ships it.
    const std::filesystem::path source = std::filesystem::path(AIRLANDS_SOURCE_DIR) / "content";
    // Each folder is copied flat under its own relative path, so templates keep the names they are
    // looked up by. The iterator does not descend into subfolders, and it throws if a folder is
    // missing.
    for (const char* folder : {"templates/Player", "templates/Combat", "assets/Animators",
                               "assets/Materials/Astronaut", "assets/Materials/Combat"})
        for (const auto& entry : std::filesystem::directory_iterator(source / folder))
            m_Content.Write(std::string(folder) + "/" + entry.path().filename().string(),
                            ReadSource(entry.path()));
    m_Content.Write("templates/UI/TextEffect.json", ReadSource(source / "templates/UI/TextEffect.json"));
    // Slow shots stay in the air to be counted.
    m_Content.Write("templates/FX/Bullet.json",
                    R"({"name": "Bullet", "components": [{"type": "Bullet", "m_Speed": 0.1}]})");
    // The least a tool template can hold: one Tool component, loaded by the grinding test as
    // Tools/Pick.
    m_Content.Write("templates/Tools/Pick.json", R"({"name": "Pick", "components": [{"type": "Tool"}]})");
}

void PlayerTest::LaunchPlayer(const std::function<void()>& _Extra)
{
    Launch(
        [&]
        {
            m_Fsm = Add<FSMManager>("FSMManager");
            m_Circles = Add<CircleManager>("CircleManager");
            m_Attacks = Add<AttackManager>("AttackManager");
            // With the flag cleared m_DeskView stays null, so such a test must not read it.
            if (m_WithDeskView)
                m_DeskView = Add<FakeDeskView>("DeskView");
            m_Desk = Add<DeskManager>("DeskManager");
            m_Tools = Add<ToolManager>("ToolManager");
            m_Bonus = Add<BonusManager>("BonusManager");
            m_StackHud = Add<FakeHud>("StackHud"); // before the HUD: the stack reports here
            GameObject* hud = Create("HUD");
            hud->AddComponent<UI::FadeGroup>();
            m_Hud = hud->AddComponent<ProgressionView>();
            m_Joystick = Add<CustomPackages::VisualJoystick>("Joystick");

            GameObject* level = Create("Level");
            m_Level = level->AddComponent<Level>();
            level->AddComponent<NavMeshSurface>()->m_CellSize = 0.3f;
            m_Level->m_LevelCurrencies = {Stone(), Crystal(), Fuel()};
            GameObject* ground = Create("Ground", level);
            ground->SetPosition({0.f, -0.1f, 0.f}); // its top is the ground at height 0
            ground->AddComponent<MeshFilter>()->SetMesh(
                std::make_shared<Mesh>(MakeBox({40.f, 0.2f, 40.f}, glm::vec4(1.f))));
            ground->AddComponent<NavMeshWalkable>();
            m_Spot = Create("PlayerSpot", level);
            // The ground reaches 20 units from the origin along x and z, so this spot, the ship 12
            // units ahead of it and the desk spot all lie over it.
            m_Spot->SetPosition({2.f, 0.f, 1.f});
            m_Level->m_PlayerSpot = m_Spot;
            m_Ship = Create("SpaceShip", level);
            m_Ship->SetPosition({2.f, 0.f, 13.f});
            m_Level->m_SpaceShip = m_Ship;
            GameObject* desk = Create("Desk", level);
            m_DeskCharacter = desk->AddComponent<Desk_Character>();
            m_DeskSpot = Create("DeskSpot", desk);
            m_DeskSpot->SetPositionAndRotation({-4.f, 0.f, 1.f}, EulerDegrees({0.f, 90.f, 0.f}));
            m_DeskCharacter->m_DeskSpot = m_DeskSpot;

            GameObject* astronaut = Instantiate(Template("Player/Astronaut"), level);
            m_Player = astronaut->GetComponent<Player>();
            // Replaces the template's bullet with the slow one written in SetUp.
            m_Player->m_BulletPrefab = Template("FX/Bullet");
            // Runs last in the batch, so the extra code can already use m_Player, m_Level and the
            // managers. The test is needed because calling an empty std::function throws.
            if (_Extra)
                _Extra();
        });
    // Read only now because m_Player is assigned inside the batch.
    m_Stack = m_Player->m_Stack.Get();
    m_Animator = m_Player->m_Animator.Get();
    m_LifeBar = m_Player->m_LifeBar.Get();
    // The first frame brings up MAIN_MENU, so GAME is requested only after it.
    Step(1, c_Dt);
    m_Fsm->ChangePhase(GamePhase::GAME);
}

void PlayerTest::Upgrade(const std::string& _Key, float _Value, bool _IsInit)
{
    // Lives only for this call: a listener may use the pointer during Invoke but must not keep it.
    UpgradeData data;
    data.m_SaveKey = _Key;
    m_Desk->onUpgrade.Invoke(&data, 1, _Value, _IsInit);
}

Circle* PlayerTest::Oxygen(glm::vec3 _Center, float _Radius)
{
    GameObject* object = Create("Oxygen");
    object->SetPosition(_Center);
    Circle* circle = object->AddComponent<Circle>();
    circle->Init(false, false);
    circle->SetRadius(_Radius);
    return circle;
}

GameObject* PlayerTest::Zone(const std::string& _Layer, glm::vec3 _Position, float _Radius)
{
    GameObject* zone = Create(_Layer + "Zone");
    zone->SetLayer(Layers::Get(_Layer));
    zone->SetPosition(_Position);
    auto* trigger = zone->AddComponent<SphereCollider>();
    trigger->m_IsTrigger = true;
    trigger->m_Radius = _Radius;
    // Comes last so that the shape takes up the trigger flag and the radius set just above.
    trigger->RefreshShape();
    return zone;
}
