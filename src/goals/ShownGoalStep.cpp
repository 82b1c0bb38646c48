#include "goals/ShownGoalStep.h"

#include "goals/GoalLinks.h"
#include "platform/content/Reflect.h"
#include "platform/core/Scene.h"

using namespace Engine;

void ShownGoalStep::Reflect(Reflector& _R)
{
    GoalStep::Reflect(_R);
    _R.Field("m_GoalArrowPrefab", m_GoalArrowPrefab);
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
        GoalStep::End();
        return;
    }
    RefreshWording();
    if (IGoalView* view = GetGoalView())
        view->ShowGoal();
    GameObject* target = GetTarget();
    if (target && m_GoalArrowPrefab)
        m_GoalArrow =
            Instantiate(m_GoalArrowPrefab, target->GetPosition() + GetArrowOffset(), glm::quat(1, 0, 0, 0));
    if (target && m_FogClearZonePrefab)
        CreateFogClearZone(m_FogClearZonePrefab, target->GetPosition(), m_FogClearZoneRadius,
                           m_FogClearZoneThickness);
    OnShown();
    PlayCamera(false);
    Watch(m_Watch);
    if (IGoalView* view = GetGoalView())
        m_Replay = view->onReplayPanCamera.Subscribe([this](bool _Replay) { PlayCamera(_Replay); });
}

void ShownGoalStep::End()
{
    if (IGoalView* view = GetGoalView())
        view->HideGoal();
    if (GameObject* arrow = m_GoalArrow.Get())
        Destroy(arrow);
    m_GoalArrow = nullptr;
    OnHidden();
    m_Replay.Reset();
    m_Watch.Clear();
    DestroyFogClearZone();
    GoalStep::End();
}

void ShownGoalStep::Complete()
{
    if (IsStarted())
        End();
}

void ShownGoalStep::RefreshWording()
{
    IGoalView* view = GetGoalView();
    if (!view)
        return;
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
    GameObject* target = GetTarget();
    if (!target || !PlaysPan() || !IsStarted())
        return;
    PlayPanCamera(GetPlayerObject(), target, _ReplayPanCam ? 0.f : m_PanStartDelay, m_PanEndDelay,
                  m_PanDuration, [this] { OnPanCameraDone(); });
}

void ShownGoalStep::OnPanCameraDone()
{
    PlayPanCamera(GetTarget(), GetPlayerObject(), m_PanStartDelay, m_PanEndDelay, m_PanDuration,
                  [this] { EndCamera(); });
}

void ShownGoalStep::EndCamera()
{
    if (IGoalView* view = GetGoalView())
        view->CanReplayPanCam(true);
}
