// Revivable_Worker: a stranded astronaut of the planet. Until an oxygen circle reaches it, it waves
// for help; rescued (revived: each revival counts one rescue, so a worker is never
// temporary-revivable), it cheers, walks home to its house over the navigation mesh and waits there
// until the house is repaired. From then on it works alone: it walks to its resource node, harvests
// for m_CollectDuration (shortened by the production factor), carries one piece back and puts it
// into the house's zone, and goes again while the zone has room. A worker that finds the zone full
// waits beside it with its piece until a slot frees.
//
// Nothing of a worker is saved: its rescue follows from the circles, and a worker restored as rescued
// starts waiting at its house. It also lays a small passive circle of air where it was stranded.
//
//   {"type": "Revivable_Worker", "m_House": "../House", "m_Grindable": "../Rock", "m_Speed": 2.5}
#pragma once

#include "frame/IGoalMarker.h"
#include "platform/content/Content.h"
#include "platform/nav/NavMesh.h"
#include "production/IGrinder.h"
#include "revival/Revivable.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace Engine
{
class Animator;
class MeshRenderer;
} // namespace Engine
class Circle;
class Currency;
class CurrencyData;
class GrindCurrency;
class MainCamera;
class Revivable_WorkerHouse;
class Tool;
class ToolManager;

class Revivable_Worker : public Revivable, public IGrinder, public IGoalMarker
{
public:
    enum class State
    {
        NEED_HELP = 0,
        GO_TO_HOUSE = 1,
        WAITING_REPAIRED = 2,
        WAITING_FULL = 3,
        GO_TO_EXPLOITABLE = 4,
        COLLECT = 5,
        RETURN_TO_WORKER_HOUSE = 6
    };

    static constexpr float c_NavSnapDistance = 10.f; // how far the ends of a path look for the mesh
    static constexpr float c_TurnSpeed = 10.f;       // share of the turn done per second
    static constexpr float c_RescueDelay = 1.f;      // the cheer before the walk home

    // Authored.
    std::vector<Engine::Ref<Engine::MeshRenderer>> m_Renderers; // the suit: slot 1 suit, slot 2 top
    Engine::Ref<Engine::Animator> m_Animator;
    Engine::Ref<Revivable_WorkerHouse> m_House;
    Engine::Ref<GrindCurrency> m_Grindable;
    std::vector<Engine::Ref<Engine::GameObject>> m_DeadProps;   // shown while stranded
    std::vector<Engine::Ref<Engine::GameObject>> m_ReviveProps; // shown once rescued
    Engine::Ref<Engine::GameObject> m_CurrencySpot;             // where the carried piece sits
    Engine::Ref<Engine::GameObject> m_RightHandTr;              // where the tool is held
    float m_Speed = 2.5f;
    float m_CollectDuration = 4.f;
    float m_BubbleRadius = 1.5f;
    glm::vec2 m_HelpFrequencyRange{2.f, 4.f}; // seconds between two calls for help (min, max)
    Engine::TemplateRef m_HelpEmoji;
    Engine::TemplateRef m_SavedEmoji;
    Engine::TemplateRef m_SavedFX;

    State GetState() const { return m_State; }
    // The node's currency (the ending figures wear its colours).
    const CurrencyData* GetCurrencyData() const { return m_CurrencyData; }
    Currency* GetCarriedCurrency() const;
    float GetCollectDuration() const { return m_RCollectDuration; }

    void Revive(bool _Immediate) override;

    // --- IGrinder: driven by the tool in the hand ---------------------------------------------
    void GrindHit() override;
    void PlayAnimState(const std::string& _StateName, float _Percent) override;

    // --- IGoalMarker: met once rescued ---------------------------------------------------------
    glm::vec3 GetGoalPosition() const override;
    bool IsGoalValidated() const override { return m_State != State::NEED_HELP; }

    // --- IStateObject: adds "state" (its name) and "saved" (rescued) ---------------------------------
    void WriteState(nlohmann::json& _Entry) const override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ChangeState(State _State);
    void SetTrigger(const char* _Name);
    void ShowProps(bool _Rescued);
    void WearColours();
    void ReplaceEmoji(const Engine::TemplateRef& _Emoji);
    void CallForHelp();
    void StartTool();
    void StopTool();
    void Collect();
    // Hands the carried piece to the house if its zone has room, then goes on harvesting or waits.
    void Deliver();
    // True on arrival; a path is computed first where the state asks for one.
    bool GoToTarget(const glm::vec3& _Target);
    bool ComputePath(const glm::vec3& _Target);
    void Turn();
    Engine::Sequence Rescue();

    State m_State = State::NEED_HELP;
    double m_Time = 0.0;
    Engine::Ref<Currency> m_Currency;
    glm::vec3 m_TargetDir{0.f, 0.f, 1.f};
    Engine::Ref<Circle> m_PassiveBubble;
    float m_HelpFrequency = 0.f;
    Engine::Ref<Engine::GameObject> m_EmojiInstance;
    float m_RCollectDuration = 0.f;
    bool m_NeedToComputePath = false;
    Engine::NavPath m_Path;
    size_t m_PathIndex = 0;
    Engine::Ref<MainCamera> m_MainCamera;
    Engine::Ref<ToolManager> m_ToolManager;
    const CurrencyData* m_CurrencyData = nullptr;
    Engine::Ref<Tool> m_CurrentTool;
    Engine::Subscription m_SpeedSubscription;
};

const char* ToString(Revivable_Worker::State _State);
