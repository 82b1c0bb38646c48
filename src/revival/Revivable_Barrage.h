// Revivable_Barrage: a repairable heap of rocks across a way. While it is paid its rocks fly off one
// by one (rock k of N when the progress reaches k / (N + 1)); the full payment sends the last rocks
// off one after another and opens the way for navigation. A restored game shows at once what was
// already paid for: owed rocks gone, and a repaired barrage open.
#pragma once

#include "revival/Revivable_Repairable.h"

#include "platform/core/Curve.h"

namespace Engine
{
class NavMeshObstacle;
}

class Revivable_Barrage : public Revivable_Repairable
{
public:
    static constexpr float c_RockRise = 3.f; // how far up a rock flies off

    // Authored.
    Engine::Ref<Engine::NavMeshObstacle> m_Blocker;
    std::vector<Engine::Ref<Engine::GameObject>> m_ToRemoveWhileSending;
    std::vector<Engine::Ref<Engine::GameObject>> m_LastRockToRemove;
    float m_MoveDuration = 0.6f;
    Engine::AnimationCurve m_MoveCurve = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    Engine::AnimationCurve m_ScaleCurve = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    float m_DelayBetweenLastRocksToRemove = 0.2f;

    void Init(bool _IsRevived) override;
    void RefreshState() override;
    void OnNeedValidated() override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;
    void Update() override;

private:
    // Whether the progress has reached the departure of the next rock.
    bool IsNextRockOwed() const;
    Engine::Sequence RemoveRock(Engine::Ref<Engine::GameObject> _Rock);
    void PlaceRemovedRock(Engine::GameObject& _Rock, const glm::vec3& _Scale, const glm::vec3& _Position,
                          float _T) const;
    Engine::Sequence RemoveLastRocks();
    void OpenTheWay();
    // Repaired: the last rocks go (one after another, or all at once on load) and the way opens.
    void Refresh(bool _Immediate);

    int m_CurrentStone = 1;   // 1-based number of the next rock of m_ToRemoveWhileSending to leave
    bool m_IsOpening = false; // the last rocks are leaving or gone
};
