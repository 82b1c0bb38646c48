// EnemyCollectible: a group of enemies guarding a blocker. A counter above the group shows
// "killed/total"; when the last of them dies the counter hides and the blocker sinks into the ground
// over m_DestroyDuration (its height following m_DestroyCurve), then is gone. On a load where every
// enemy was saved dead the blocker is gone at once.
//
//   {"type": "EnemyCollectible", "m_Enemies": ["Crawler1", "Crawler2"], "m_CounterContainer": "Counter",
//    "m_CounterText": "Counter/Text", "m_BlockerTr": "Blocker", "m_FollowCamera": "Counter",
//    "m_UIPos": [0, 2.6, 0], "m_DestroyDuration": 1.2}
#pragma once

#include "frame/IStateObject.h"
#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Event.h"

#include <glm/glm.hpp>

#include <vector>

namespace Engine
{
class GameObject;
namespace UI
{
class Text;
}
} // namespace Engine
class Enemy;
class FollowCamera;

class EnemyCollectible : public Engine::Component, public IStateObject
{
public:
    static constexpr float c_SunkScale = 0.001f; // the blocker's height factor at the end

    // Raised after each death of a listed enemy (also those saved dead, on load).
    Engine::Event<> onEnemyKilled;

    // Authored.
    std::vector<Engine::Ref<Enemy>> m_Enemies;
    Engine::Ref<Engine::GameObject> m_CounterContainer;
    Engine::Ref<Engine::UI::Text> m_CounterText;
    Engine::Ref<Engine::GameObject> m_BlockerTr;
    Engine::Ref<FollowCamera> m_FollowCamera;
    glm::vec3 m_UIPos{0.f, 2.5f, 0.f};
    glm::vec3 m_UIOffset{0.f}; // x and y: shifts in the screen's plane
    float m_DestroyDuration = 1.f;
    Engine::AnimationCurve m_DestroyCurve = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);

    int GetEnemiesCount() const { return int(m_Enemies.size()); }
    int GetNumberKilled() const { return GetEnemiesCount() - m_RemainingCount; }

    // --- IStateObject ----------------------------------------------------------------------------
    const char* GetStateKind() const override { return "EnemyCollectible"; }
    void WriteState(nlohmann::json& _Entry) const override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;

private:
    void RefreshCounter();
    void OnEnemyDied(Enemy* _Enemy, bool _Immediate);
    Engine::Sequence SinkBlocker();

    int m_RemainingCount = 0;
    std::vector<Engine::Subscription> m_EnemySubscriptions; // one per listed enemy, in list order
};
