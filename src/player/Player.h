// Player: the astronaut. It walks on the navigation mesh along the joystick, breathes while its
// personal bubble touches the oxygen area and dies when its life runs out, pays need zones and picks up
// from sources while it stands still, grinds the resource nodes it touches, shoots the nearest enemy
// in range, walks by itself to the desk and to the spaceship, and respawns at the level's player spot.
// It carries currency in its PlayerStack and forwards the stack's operations; it is a fight
// participant (team 0) and the grinder its tools hit with.
//
// Each physics step it moves; each frame, while playing, it runs its loops over what it touches
// (needs, sources, attack, grind) and then breathes. One file for each reason:
//   Player.cpp          its parts, life cycle and states (animator, tool in hand), fight participant
//   PlayerMotion.cpp    steering each physics step, the walks it takes by itself, the respawn
//   PlayerLoops.cpp     the frame: contacts and the four loops over what it touches
//   PlayerLife.cpp      breathing, drowning, damage and the life bar
//   PlayerCurrency.cpp  what it carries, forwarded to the stack
//   PlayerReactions.cpp the other systems driving it: phases, desk, upgrades, bonuses, blocking
#pragma once

#include "bonus/BonusLinks.h"
#include "camera/CameraLinks.h"
#include "combat/CombatLinks.h"
#include "combat/IAttack.h"
#include "frame/GamePhase.h"
#include "frame/SingletonMB.h"
#include "platform/content/Content.h"
#include "platform/core/Event.h"
#include "production/IGrinder.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

namespace Engine
{
class Animator;
class MaterialAsset;
class MeshRenderer;
class ParticleEmitter;
class Rigidbody;
} // namespace Engine
namespace CustomPackages
{
class VisualJoystick;
}
class AttackManager;
class BonusManager;
class Circle;
class CircleManager;
class Currency;
class CurrencyData;
class DeskManager;
class Desk_Character;
class FSMManager;
class HapticManager;
class ICollectCurrency;
class IGrindable;
class INeedCurrency;
class IPlayerHud;
class IPlayerSpawn;
class LifeBar;
class MainCamera;
class PlayerStack;
class RVBonus;
class RVBonusData;
class Tool;
class ToolManager;
class UpgradeData;

class Player : public SingletonMB<Player>,
               public IAttack,
               public IGrinder,
               public ICameraSubject,
               public IBonusPlayer,
               public IRewardReceiver
{
public:
    enum class State
    {
        NOTHING = 0,
        SPAWN = 1,
        IDLE = 2,
        GRIND = 3,
        GIVE_CURRENCY = 4, // never entered
        RUN = 5,
        GO_TO_DESK = 6,
        GO_TO_SPACESHIP = 7,
        DIE = 8
    };

    static constexpr float c_MinJoystickPush = 0.01f; // a smaller push is no push
    static constexpr float c_NavSnapDistance = 2.f;   // how far a step looks for the mesh
    static constexpr float c_RespawnDelay = 3.f;
    static constexpr float c_AimHeight = 0.5f;                  // where enemies aim, above the feet
    static constexpr float c_ChestReturnSpeed = 15.f;           // per second, back to no turn
    static constexpr const char* c_SpeedFactor = "SpeedFactor"; // animation parameter of the run
    static constexpr const char* c_HappyTrigger = "Happy";

    // Raised for each node whose grind hit yielded currency.
    Engine::Event<IGrindable*> onGrindCurrency;

    // --- Authored: scene parts -------------------------------------------------------------------
    Engine::Ref<Engine::Animator> m_Animator;
    Engine::Ref<Engine::GameObject> m_ModelGo;
    Engine::Ref<Engine::Rigidbody> m_Rigidbody;
    std::vector<Engine::Ref<Engine::MeshRenderer>> m_Renderers; // the suit's parts
    Engine::Ref<PlayerStack> m_Stack;
    Engine::Ref<Engine::GameObject> m_GunGo; // also where bullets start
    Engine::Ref<Engine::ParticleEmitter> m_GunFX;
    Engine::Ref<Engine::GameObject> m_ChestTr; // turned toward the target
    Engine::TemplateRef m_UpgradeFX;
    Engine::Ref<Engine::GameObject> m_RightHandTr; // where tools are held
    Engine::Ref<LifeBar> m_LifeBar;
    Engine::TemplateRef m_BulletPrefab;
    const Engine::MaterialAsset* m_NormalSuitMat = nullptr;
    const Engine::MaterialAsset* m_GoldenSuitMat = nullptr;
    Engine::TemplateRef m_GoldenSuitFX;

    // --- Authored: tuning ------------------------------------------------------------------------
    float m_MinSpeedFactor = 0.5f;             // run animation speed at the smallest push
    glm::vec2 m_BubbleRadiusRange{0.8f, 1.6f}; // bubble radius at zero life (x) and at full life (y)
    float m_AttackFirerate = 0.35f;            // seconds between shots
    float m_AttackRangeBase = 6.f;
    float m_DecreaseLifeSpeed = 1.f; // life per second outside the oxygen
    float m_RegenLifeSpeed = 4.f;    // life per second inside it
    float m_HitRadius = 0.6f;
    float m_GoldenSuitZoomFactor = 0.6f;
    float m_GoldenSuitZoomDuration = 0.5f;
    float m_GoldenSuitDuration = 1.5f;
    int m_GoldenToolGrindCount = 3;

    // --- Authored: animation trigger names -------------------------------------------------------
    std::string m_SpawnTrigger = "Spawn";
    std::string m_IdleTrigger = "Idle";
    std::string m_RunTrigger = "Run";
    std::string m_IdleAttackTrigger = "IdleAttack";
    std::string m_RunAttackTrigger = "RunAttack";
    std::string m_DieTrigger = "Die";

    // --- Currency, forwarded to the stack ------------------------------------------------------
    bool HasCurrency(const CurrencyData* _CurrencyData, int _Amount) const;
    int GetCurrencyCount(const CurrencyData* _CurrencyData) const;
    void ClearCurrency(const CurrencyData* _CurrencyData);
    void SpendCurrency(const CurrencyData* _CurrencyData, int _Amount);
    void CollectCurrency(Currency* _Currency, bool _Immediate);
    void GiveCurrencyCheat();
    // With animation the amount flies in through the bonus feedback view, which credits it as it lands
    // (at once when there is no such view).
    void GiveCurrency(const CurrencyData* _CurrencyData, int _Amount, bool _WithAnimation, bool _WorldPos,
                      glm::vec3 _FromPos) override;
    bool IsMaxCapacity() const;
    float GetBagPercent() const override;

    // --- Driven by other systems (PlayerReactions.cpp) -----------------------------------------
    // The desk opens (from the HUD's button, or by stopping in the desk zone: then the astronaut walks
    // to the desk spot and the camera takes the desk view) or closes.
    void EnableDesk(bool _Enable, bool _FromUI);
    // Held still (camera pans): no moving, no breathing, no damage.
    void SetBlocked(bool _Blocked) override;
    void OnUpgrade(const UpgradeData* _UpgradeData, int _Level, float _Value, bool _IsInit);
    void OnBonusActivated(const RVBonusData* _Bonus, glm::vec3 _Position, bool _Enabled);

    // --- IAttack -------------------------------------------------------------------------------
    int GetAttackTeam() const override { return 0; }
    glm::vec3 GetAttackPosition() const override;
    glm::vec3 GetAttackTarget() const override;
    bool IsDead() const override { return m_State == State::DIE; }
    void TakeDamage(IAttack* _Attacker, float _Damage) override;
    float GetToleranceDistance() const override { return m_HitRadius; }

    // --- IGrinder ------------------------------------------------------------------------------
    void GrindHit() override;
    void PlayAnimState(const std::string& _StateName, float _Percent) override;

    // --- IBonusPlayer ----------------------------------------------------------------------------
    Engine::Event<IGrindable*>& GetGrindEvent() override { return onGrindCurrency; }

    // --- ICameraSubject ------------------------------------------------------------------------
    Engine::GameObject* GetFollowedObject() const override { return GetGameObject(); }

    // --- State, for the HUD, the camera and tests ------------------------------------------------
    State GetState() const { return m_State; }
    float GetLife() const { return m_Life; }
    float GetLifeBase() const { return m_LifeBase; }
    float GetSpeed() const { return m_Speed; }
    float GetBubbleRadius() const { return m_BubbleRadius; }
    Circle* GetBubble() const;
    IAttack* GetCurrentTarget() const;
    bool IsInBubble() const { return m_IsInBubble; }
    bool IsPlaying() const { return m_IsPlaying; }
    bool IsBlocked() const { return m_IsBlocked; }
    bool IsOnDesk() const { return m_IsOnDesk; }
    bool IsGoldenSuit() const { return m_IsGoldenSuit; }
    bool IsGoldenTool() const { return m_IsGoldenTool; }
    bool IsAttacking() const { return m_IsAttacking; }
    bool IsGivingCurrency() const { return m_IsGivingCurrency; }
    bool IsCollectingCurrency() const { return m_IsCollectingCurrency; }

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnTriggerEnter(Engine::Component* _Other) override;
    void OnTriggerExit(Engine::Component* _Other) override;

protected:
    void OnDestroySpecific() override;

private:
    using Callback = void (Player::*)();

    // Player.cpp: states and the animator.
    void ChangeState(State _State);
    void ResetTriggers();
    void SetTrigger(const std::string& _Name);
    void SetSpeedFactor(float _Factor);
    void SetVelocityZero();
    void SetLifeBarVisible(bool _Visible);
    void SetLifeBarFill(float _Fill);
    void PlayLightHaptic();
    void Face(glm::vec3 _Direction);

    // PlayerLife.cpp.
    void ChangeBubbleState(bool _IsInBubble, bool _Init);
    void Breathe();

    // PlayerMotion.cpp.
    glm::vec2 ReadSteering() const;
    void StartWalk(const Engine::GameObject* _Destination, Callback _OnArrived);
    Engine::Sequence Walk(glm::vec3 _Destination, Callback _OnArrived);
    Engine::Sequence DieAndRespawn();
    void OnDeskReached();
    void OnSpaceshipReached();
    glm::vec3 GetSpawnPosition() const;

    // PlayerLoops.cpp: what it touches, each frame.
    void NeedLoop();
    void CollectLoop();
    void AttackLoop();
    void GrindLoop();
    void Shoot(IAttack& _Target);
    void TurnChest();

    // PlayerReactions.cpp.
    void OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase);
    void RefreshButtons();
    void SetSuitMaterial(bool _Golden);
    Engine::Sequence GoldenSuitShow();

    // Run time.
    State m_State = State::NOTHING;
    bool m_IsInBubble = false;
    float m_LifeBase = 10.f; // until the "Life" upgrade sets it
    float m_Life = 10.f;
    float m_Speed = 5.f; // until the "Speed" upgrade sets it
    float m_SpeedMultiplier = 1.f;
    int m_GrindHitCount = 1; // until the "Grinding" upgrade sets it
    float m_BubbleRadius = 0.f;
    glm::vec3 m_StartPosition{0.f};

    Engine::Ref<FSMManager> m_FSMManager;
    Engine::Ref<MainCamera> m_MainCamera;
    Engine::Ref<IPlayerHud> m_Hud;
    Engine::Ref<CircleManager> m_CircleManager;
    Engine::Ref<AttackManager> m_AttackManager;
    Engine::Ref<DeskManager> m_DeskManager;
    Engine::Ref<ToolManager> m_ToolManager;
    Engine::Ref<HapticManager> m_HapticManager;
    Engine::Ref<BonusManager> m_BonusManager;
    Engine::Ref<IPlayerSpawn> m_Spawn;
    Engine::Ref<ISpaceShipPlace> m_SpaceShip;
    Engine::Ref<Desk_Character> m_DeskCharacter;
    Engine::Ref<CustomPackages::VisualJoystick> m_Joystick;

    int m_CurrencyLayer = -1;
    int m_NeedCurrencyLayer = -1;
    int m_CollectCurrencyLayer = -1;
    int m_RVBonusLayer = -1;
    int m_UpgradeLayer = -1;
    int m_GrindableLayer = -1;

    bool m_IsPlaying = false;
    bool m_IsBlocked = false;
    bool m_IsGoldenSuit = false;
    bool m_IsGoldenTool = false;
    bool m_IsInSuitShow = false;
    bool m_IsOnBonusSpot = false;
    bool m_IsAttacking = false;
    bool m_IsOnDesk = false;
    bool m_IsOnDeskZone = false;
    bool m_IsGivingCurrency = false;
    bool m_IsCollectingCurrency = false;
    bool m_HasGrindable = false;

    Engine::Ref<Engine::GameObject> m_DeskSpot;
    Engine::Ref<IAttack> m_AttackTarget;
    double m_AttackTime = -1e9;
    glm::quat m_ChestRot{1.f, 0.f, 0.f, 0.f};
    glm::quat m_ChestBase{1.f, 0.f, 0.f, 0.f};    // the chest's rotation before the turn is added
    glm::quat m_ChestWritten{1.f, 0.f, 0.f, 0.f}; // what this component last gave it
    Engine::Ref<RVBonus> m_BonusSpot;

    std::vector<Engine::Ref<INeedCurrency>> m_NeedCurrencies;
    std::vector<Engine::Ref<ICollectCurrency>> m_CollectCurrencies;
    std::vector<Engine::Ref<IGrindable>> m_Grindables;
    Engine::Ref<Tool> m_GrindingTool;
    Engine::Ref<Circle> m_Bubble;

    Engine::SequenceHandle m_WalkSequence;
    Engine::SequenceHandle m_DeathSequence;
    Engine::Subscriptions m_Subscriptions;
};

const char* ToString(Player::State _State);
