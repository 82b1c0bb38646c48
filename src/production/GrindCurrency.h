// GrindCurrency: a resource node. Grinders hit it while its revivable is revived; after enough hits
// on a step it throws that step's reward pieces around it along jump arcs and drops to its next
// step. The last step is the exhausted look: it cannot be ground and no longer blocks the way. Every
// counted hit arms the regrowth: once m_RespawnDelay has passed since the last one, with the
// astronaut farther than m_RespawnSafeRadius, the node grows back to its first step.
//
// The grind count of a hit (the grinder's upgrade) is spread over the steps: each step needs
// ⌊count ÷ steps⌋ hits fewer, the last (count mod steps) steps one more fewer, never under 1.
#pragma once

#include "frame/IStateObject.h"
#include "platform/content/Content.h"
#include "platform/core/Curve.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "production/IGrindable.h"
#include "revival/Transformation.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace Engine
{
class NavMeshObstacle;
}
class Currency;
class Revivable;

class GrindCurrency : public Engine::Component, public IGrindable, public IStateObject
{
public:
    static constexpr float c_RewardTimeout = 30.f; // a reward nobody takes vanishes
    static constexpr float c_RewardNavSnap = 10.f; // how far a throw looks for the ground

    // One look of the node, from full (the first) to exhausted (the last).
    struct GrindStep
    {
        // Authored.
        Engine::Ref<Engine::GameObject> m_Container; // shown only while this is the current step
        Engine::Ref<Engine::GameObject> m_Model;     // the part that shakes
        int32_t m_HitCount = 3;                      // hits needed before any grind-count reduction
        int32_t m_Reward = 3;                        // pieces thrown when the step is completed
        Engine::Ref<Engine::GameObject> m_ReviveTransfosContainer;
        Engine::Ref<Engine::GameObject> m_DeadTransfosContainer;

        glm::vec3 m_ModelScale{1.f};
        std::vector<Engine::Ref<Transformation>> m_ReviveTransfos;
        std::vector<Engine::Ref<Transformation>> m_DeadTransfos;

        void Init();
        void SetScale(float _Factor);
        void ResetScale();
        void Show(bool _Shown);
        void Revive(bool _Revive, bool _Immediate);
        void Reflect(Engine::Reflector& _R);
    };

    // Authored.
    Engine::Ref<Revivable> m_Revivable;
    const CurrencyData* m_CurrencyData = nullptr;
    Engine::TemplateRef m_GrindHitFX;
    Engine::Ref<Engine::NavMeshObstacle> m_Blocker; // may be absent
    float m_RespawnSafeRadius = 4.f;
    std::vector<GrindStep> m_Steps;
    float m_RespawnDelay = 20.f;
    float m_PulseDuration = 0.25f;
    float m_PulseFactor = 1.15f;
    Engine::AnimationCurve m_PulseCurve{{{0.f, 0.f}, {0.5f, 1.f}, {1.f, 0.f}}};
    float m_RewardJumpDuration = 0.5f;
    float m_RewardWaitingDuration = 0.3f;
    glm::vec2 m_RewardJumpRadiusRange{1.5f, 2.5f}; // x: nearest, y: farthest throw
    float m_RewardJumpHeight = 1.5f;
    Engine::AnimationCurve m_RewardJumpCurve{{{0.f, 0.f}, {0.5f, 1.f}, {1.f, 0.f}}};

    // --- IGrindable ----------------------------------------------------------------------------
    const CurrencyData* GetCurrencyData() const override { return m_CurrencyData; }
    glm::vec3 GetGrindPosition() const override;
    bool CanBeGrinded() const override;
    bool GrindHit(const glm::vec3& _FromPosition, int _GrindCount) override;
    void GrindHitPassive(const glm::vec3& _FromPosition) override;

    // Hits the current step needs for a grind count.
    int GetHitsNeeded(int _GrindCount) const;
    int GetStepIndex() const { return m_StepIndex; }
    int GetHitCount() const { return m_HitCount; }
    bool IsActive() const { return m_IsActive; }
    bool IsRespawning() const { return m_IsRespawning; }

    // --- IStateObject: "step", "steps", "grindable", "hits" -------------------------------------
    const char* GetStateKind() const override { return "GrindCurrency"; }
    void WriteState(nlohmann::json& _Entry) const override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnRevived(bool _Revive, bool _Immediate);
    void Respawn();
    void Pulse(int _StepIndex);
    void ThrowRewards(int _Count);
    Engine::Sequence Jump(Engine::Ref<Currency> _Piece, glm::vec3 _From, glm::vec3 _Target);

    Engine::Ref<Engine::GameObject> m_PlayerTr;
    bool m_IsActive = false;
    int32_t m_StepIndex = 0;
    int32_t m_HitCount = 0;
    bool m_IsRespawning = false;
    double m_RespawnTime = 0.0;
    Engine::Subscription m_RevivedSubscription;
};
