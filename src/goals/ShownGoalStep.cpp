/*
 * Carries a goal step from its start to its end: Begin shows the text, arrows, fog zone and pan,
 * then Watch hands completion to the derived kind, whose handlers call Complete and so End. Arrows
 * and subscriptions are kept in members so that End can take them back. The pan runs as a chain of
 * callbacks over m_Tour, one leg starting the next.
 */
#include "goals/ShownGoalStep.h"

#include "goals/GoalLinks.h"
#include "platform/content/Reflect.h"
#include "platform/core/Scene.h"

using namespace Engine;

void ShownGoalStep::Reflect(Reflector& _R)
{
    GoalStep::Reflect(_R);
    _R.Field("m_GoalArrowPrefab", m_GoalArrowPrefab);
    // The key comes from the derived kind, so the same member is read from m_Wording or
    // m_WordingFormat.
    _R.Field(GetWordingField(), m_Wording);
    _R.Field("m_FogClearZonePrefab", m_FogClearZonePrefab);
    _R.Field("m_FogClearZoneRadius", m_FogClearZoneRadius);
    _R.Field("m_FogClearZoneThickness", m_FogClearZoneThickness);
    _R.Field("m_PanStartDelay", m_PanStartDelay);
    _R.Field("m_PanEndDelay", m_PanEndDelay);
    _R.Field("m_PanDuration", m_PanDuration);
}

void ShownGoalStep::Begin()
{
    GoalStep::Begin();
    if (IsTaskDone())
    {
        // The base End is called directly because nothing has been shown yet, so there is nothing
        // to undo.
        GoalStep::End();
        return;
    }
    RefreshWording();
    if (IGoalView* view = GetGoalView())
        view->ShowGoal();
    const std::vector<GameObject*> targets = GetTargets();
    if (m_GoalArrowPrefab)
        for (GameObject* target : targets)
            m_GoalArrows.push_back(
                {target, Instantiate(m_GoalArrowPrefab, target->GetPosition() + GetArrowOffset(),
                                     glm::quat(1, 0, 0, 0))});
    if (targets.size() == 1 && m_FogClearZonePrefab)
        CreateFogClearZone(m_FogClearZonePrefab, targets[0]->GetPosition(), m_FogClearZoneRadius,
                           m_FogClearZoneThickness);
    OnShown();
    // The base Begin must have run by now, since PlayCamera does nothing unless IsStarted holds.
    PlayCamera(false);
    Watch(m_Watch);
    if (IGoalView* view = GetGoalView())
        m_Replay = view->onReplayPanCamera.Subscribe([this](bool _Replay) { PlayCamera(_Replay); });
}

void ShownGoalStep::End()
{
    if (IGoalView* view = GetGoalView())
        view->HideGoal();
    for (const PointedTarget& pointed : m_GoalArrows)
        if (GameObject* arrow = pointed.m_Arrow.Get())
            Destroy(arrow);
    m_GoalArrows.clear();
    OnHidden();
    m_Replay.Reset();
    m_Watch.Clear();
    DestroyFogClearZone();
    // Comes last because ending a step starts the next one in the same call; this step's arrows,
    // zone and subscriptions must be gone before the next shows its own.
    GoalStep::End();
}

void ShownGoalStep::Complete()
{
    // Ignores a completion that arrives before the start or after the end, so End runs once per
    // start.
    if (IsStarted())
        End();
}

std::vector<GameObject*> ShownGoalStep::GetTargets()
{
    GameObject* target = GetTarget();
    return target ? std::vector<GameObject*>{target} : std::vector<GameObject*>{};
}

GameObject* ShownGoalStep::GetFirstTarget()
{
    const std::vector<GameObject*> targets = GetTargets();
    return targets.empty() ? nullptr : targets.front();
}

GameObject* ShownGoalStep::GetGoalArrow() const
{
    for (const PointedTarget& pointed : m_GoalArrows)
        if (GameObject* arrow = pointed.m_Arrow.Get())
            return arrow;
    return nullptr;
}

void ShownGoalStep::RemoveArrow(const GameObject* _Target)
{
    for (auto it = m_GoalArrows.begin(); it != m_GoalArrows.end(); ++it)
        if (it->m_Target.Get() == _Target)
        {
            if (GameObject* arrow = it->m_Arrow.Get())
                Destroy(arrow);
            // Erasing invalidates the iterator, so the loop must be left at once.
            m_GoalArrows.erase(it);
            return;
        }
}

void ShownGoalStep::RefreshWording()
{
    IGoalView* view = GetGoalView();
    if (!view)
        return;
    // The raw text is set afresh first, bringing back marks that earlier values had filled. Values
    // 3 and 10 then turn %v/%v into 3/10.
    view->SetWording(m_Wording);
    for (int value : GetWordingValues())
        view->SetWordingValue(value);
    const std::string icon = GetWordingIcon();
    if (!icon.empty())
        view->SetWordingIcon(icon);
}

// --- The pan there and back --------------------------------------------------------------------

void ShownGoalStep::PlayCamera(bool _ReplayPanCam)
{
    if (!PlaysPan() || !IsStarted())
        return;
    m_Tour.clear();
    for (GameObject* target : GetTargets())
        m_Tour.emplace_back(target);
    if (!m_Tour.empty())
        PanTour(GetPlayerObject(), 0, _ReplayPanCam ? 0.f : m_PanStartDelay);
}

// With targets A and B the legs are player to A, A to B, then B to player as _Stop goes 0, 1, 2;
// the last one is the way back.
void ShownGoalStep::PanTour(GameObject* _Origin, size_t _Stop, float _StartDelay)
{
    const bool back = _Stop >= m_Tour.size();
    // A stop gone meanwhile (an enemy shrunk away) is skipped by the camera.
    PlayPanCamera(_Origin, back ? GetPlayerObject() : m_Tour[_Stop].Get(), _StartDelay, m_PanEndDelay,
                  m_PanDuration,
                  [this, back, _Stop]
                  {
                      // The size is tested again because a replay may have rebuilt m_Tour while
                      // this leg was running.
                      if (back || _Stop >= m_Tour.size())
                          EndCamera();
                      else
                          PanTour(m_Tour[_Stop].Get(), _Stop + 1, m_PanStartDelay);
                  });
}

void ShownGoalStep::EndCamera()
{
    if (IGoalView* view = GetGoalView())
        view->CanReplayPanCam(true);
}
