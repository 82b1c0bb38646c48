// A headless level for the astronaut: the managers it talks to, a 40 × 40 walkable ground with its
// navigation mesh, a player spot, a spaceship, a desk and its screen, the HUD's joystick, and the real
// astronaut template (copied with its controller and materials into the test's content folder). Stand-ins
// record what nodes, enemies and the level's spawn are asked.
#pragma once

#include "economy/EconomyFixture.h"

#include "bonus/BonusManager.h"
#include "combat/AttackManager.h"
#include "combat/LifeBar.h"
#include "frame/FSMManager.h"
#include "goals/Level.h"
#include "oxygen/Circle.h"
#include "oxygen/CircleManager.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavComponents.h"
#include "platform/physics/Colliders.h"
#include "player/Player.h"
#include "player/PlayerLinks.h"
#include "player/PlayerStack.h"
#include "player/input/VisualJoystick.h"
#include "production/IGrindable.h"
#include "production/ToolManager.h"
#include "ui/ProgressionView.h"
#include "upgrades/DeskManager.h"
#include "upgrades/Desk_Character.h"
#include "upgrades/UpgradeData.h"

// A resource node: records the grind counts it is hit with.
struct FakeNode : Engine::Component, IGrindable
{
    const CurrencyData* m_Currency = nullptr;
    bool m_CanBeGrinded = true;
    bool m_Yields = true;
    std::vector<int> m_Counts;

    const CurrencyData* GetCurrencyData() const override { return m_Currency; }
    glm::vec3 GetGrindPosition() const override { return GetGameObject()->GetPosition(); }
    bool CanBeGrinded() const override { return m_CanBeGrinded; }
    bool GrindHit(const glm::vec3&, int _Count) override
    {
        m_Counts.push_back(_Count);
        return m_Yields;
    }
    void GrindHitPassive(const glm::vec3&) override {}
};

struct FakeEnemy : Engine::Component, IAttack
{
    bool m_Dead = false;
    int GetAttackTeam() const override { return 1; }
    glm::vec3 GetAttackPosition() const override { return GetGameObject()->GetPosition(); }
    glm::vec3 GetAttackTarget() const override { return GetAttackPosition() + glm::vec3(0, 0.5f, 0); }
    bool IsDead() const override { return m_Dead; }
    void TakeDamage(IAttack*, float) override {}
    float GetToleranceDistance() const override { return 0.5f; }
};

// The desk screen: remembers whether it is shown and from where, and counts its refreshes.
struct FakeDeskView : Engine::Component, IDeskView
{
    bool m_Shown = false;
    bool m_FromUI = false;
    int m_Refreshes = 0;
    void Show(bool _FromUI) override
    {
        m_Shown = true;
        m_FromUI = _FromUI;
    }
    void Hide() override { m_Shown = false; }
    void RegisterUpgrade(const UpgradeData*) override {}
    void ClearUpgrades() override {}
    void RefreshUpgrades() override { ++m_Refreshes; }
};

class PlayerTest : public EconomyTest
{
protected:
    static constexpr float c_Dt = 1.f / 60.f;

    FSMManager* m_Fsm = nullptr;
    CircleManager* m_Circles = nullptr;
    AttackManager* m_Attacks = nullptr;
    DeskManager* m_Desk = nullptr;
    FakeDeskView* m_DeskView = nullptr;
    bool m_WithDeskView = true; // cleared before LaunchPlayer: a level without a desk screen
    Desk_Character* m_DeskCharacter = nullptr;
    ToolManager* m_Tools = nullptr;
    BonusManager* m_Bonus = nullptr;
    ProgressionView* m_Hud = nullptr;
    FakeHud* m_StackHud = nullptr;
    CustomPackages::VisualJoystick* m_Joystick = nullptr;
    Level* m_Level = nullptr;
    Engine::GameObject* m_Spot = nullptr;
    Engine::GameObject* m_Ship = nullptr;
    Engine::GameObject* m_DeskSpot = nullptr;
    Player* m_Player = nullptr;
    PlayerStack* m_Stack = nullptr;
    Engine::Animator* m_Animator = nullptr;
    LifeBar* m_LifeBar = nullptr;

    void SetUp() override;

    // The level, then MAIN_MENU (first frame), then GAME. _Extra adds objects in the same batch.
    void LaunchPlayer(const std::function<void()>& _Extra = {});

    void StepFor(float _Seconds) { Step(int(_Seconds / c_Dt + 0.5f), c_Dt); }
    Engine::GameObject* Astronaut() const { return m_Player->GetGameObject(); }
    glm::vec3 Position() const { return Astronaut()->GetPosition(); }
    // Moves the astronaut at once (the next physics step puts it on the ground).
    void Teleport(glm::vec3 _Position) { Astronaut()->SetPosition(_Position); }
    void Push(glm::vec2 _Knob) { m_Joystick->SetKnob(true, _Knob); }
    void Release() { m_Joystick->SetKnob(false, glm::vec2(0.f)); }

    // A desk upgrade as the desk sends it.
    void Upgrade(const std::string& _Key, float _Value, bool _IsInit = true);
    // A registered oxygen circle on the ground.
    Circle* Oxygen(glm::vec3 _Center, float _Radius);
    // A trigger sphere on a layer; the caller adds what the astronaut should find there.
    Engine::GameObject* Zone(const std::string& _Layer, glm::vec3 _Position, float _Radius = 1.f);
};
