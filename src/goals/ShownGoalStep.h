// ShownGoalStep: the common pattern of the goal step kinds. On its begin a step whose task is done
// already (a saved game, a quick player) ends at once, showing and leaving nothing. Otherwise it
// writes its text in the goal view, places a goal arrow over its target, opens a fog-clearing zone
// there, pans the camera to the target and back, and listens to what completes it (and to the
// replay button). Its end undoes all of that before the base end saves it.
//
// A kind says what its task is (IsTaskDone, Watch), where it points (GetTarget: none, no arrow, no
// zone and no pan), what its text is filled with (GetWordingValues, GetWordingIcon) and what extras
// it adds (OnShown, OnHidden). A kind about several places (GetTargets: enemies, workers) puts an
// arrow over each and its pan tours them in order before it comes back; a zone opens only around a
// single target. Recurring authored fields:
//
//   {"m_Wording": "Grind the rock%n%v/%v %i", "m_GoalArrowPrefab": "Goals/GoalArrow",
//    "m_FogClearZonePrefab": "Oxygen/FogClearZone", "m_FogClearZoneRadius": 4,
//    "m_FogClearZoneThickness": 2, "m_PanStartDelay": 0.4, "m_PanEndDelay": 0.6, "m_PanDuration": 1}
//
// Counting kinds take the text as "m_WordingFormat" (two "%v": the current count, then the goal).
// A level sets the world references of its steps where it places them; a step whose watched object
// is absent counts as done.
#pragma once

#include "goals/GoalStep.h"

class ShownGoalStep : public GoalStep
{
public:
    // Authored.
    Engine::TemplateRef m_GoalArrowPrefab;
    std::string m_Wording;
    Engine::TemplateRef m_FogClearZonePrefab; // may be absent: no zone
    float m_FogClearZoneRadius = 5.f;
    float m_FogClearZoneThickness = 2.f;
    float m_PanStartDelay = 0.5f;
    float m_PanEndDelay = 0.5f;
    float m_PanDuration = 1.f;

    // The pan from the astronaut to each target in turn (no start delay on a replay) and back.
    void PlayCamera(bool _ReplayPanCam);
    // The arrow over the first target still pointed at; null when none is left.
    Engine::GameObject* GetGoalArrow() const;

    void Reflect(Engine::Reflector& _R) override;

protected:
    void Begin() final;
    void End() final;

    virtual bool IsTaskDone() = 0;
    // Subscribes the completion handlers; they call Complete.
    virtual void Watch(Engine::Subscriptions& _Watch) = 0;
    // The places pointed at: the one target by default.
    virtual std::vector<Engine::GameObject*> GetTargets();
    // The first of them; null when there is none.
    Engine::GameObject* GetFirstTarget();
    virtual glm::vec3 GetArrowOffset() const { return glm::vec3(0.f); }
    virtual bool PlaysPan() const { return true; }
    // The numbers for the "%v" marks, in order, and the icon for "%i".
    virtual std::vector<int> GetWordingValues() { return {}; }
    virtual std::string GetWordingIcon() const { return {}; }
    virtual const char* GetWordingField() const { return "m_Wording"; }
    virtual void OnShown() {}
    virtual void OnHidden() {}

    // Writes the text again with the current values.
    void RefreshWording();
    // The watched thing happened.
    void Complete();
    // Takes the arrow off _Target (one of GetTargets).
    void RemoveArrow(const Engine::GameObject* _Target);

private:
    struct PointedTarget
    {
        Engine::Ref<Engine::GameObject> m_Target, m_Arrow;
    };

    // Pans from _Origin to stop _Stop of the tour; past the last stop, back to the astronaut.
    void PanTour(Engine::GameObject* _Origin, size_t _Stop, float _StartDelay);
    void EndCamera();

    std::vector<PointedTarget> m_GoalArrows;
    std::vector<Engine::Ref<Engine::GameObject>> m_Tour;
    Engine::Subscriptions m_Watch;
    Engine::Subscription m_Replay;
};
