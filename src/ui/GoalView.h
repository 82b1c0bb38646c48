// GoalView: the running goal step's text (a rich-text label: counts, icons by sprite name, line
// breaks) and the button that replays the step's camera pan. The button takes a press only while a
// replay is allowed: a press clears that until the step's return pan has ended.
#pragma once

#include "goals/GoalLinks.h"
#include "goals/GoalWording.h"
#include "platform/ui/Text.h"
#include "ui/View.h"

class GoalView : public View<GoalView>, public IGoalView
{
public:
    // Authored.
    Engine::Ref<Engine::UI::Text> m_GoalText;
    Engine::Ref<Engine::UI::Button> m_ReplayButton;

    // --- IGoalView ----------------------------------------------------------------------------------
    void SetWording(const std::string& _Wording) override;
    void SetWordingValue(int _Value) override;
    void SetWordingIcon(const std::string& _Name) override;
    void ShowGoal() override { Show(); }
    void HideGoal() override { Hide(); }
    void CanReplayPanCam(bool _CanReplay) override { m_CanReplayPanCam = _CanReplay; }
    bool CanReplayPanCam() const override { return m_CanReplayPanCam; }

    // The replay button.
    void ReplayPanCamera();
    // The text as shown.
    const std::string& GetWording() const { return m_Wording.GetText(); }

    void Reflect(Engine::Reflector& _R) override;

protected:
    void Init() override;

private:
    void ShowWording();

    GoalWording m_Wording;
    bool m_CanReplayPanCam = true;
};
