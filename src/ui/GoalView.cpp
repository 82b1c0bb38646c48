#include "ui/GoalView.h"

#include "platform/content/Registry.h"

REGISTER_COMPONENT(GoalView);

void GoalView::Reflect(Engine::Reflector& _R)
{
    View::Reflect(_R);
    _R.Field("m_GoalText", m_GoalText);
    _R.Field("m_ReplayButton", m_ReplayButton);
}

void GoalView::Init()
{
    View::Init();
    OnClick(m_ReplayButton, [this] { ReplayPanCamera(); });
}

void GoalView::SetWording(const std::string& _Wording)
{
    m_Wording.Set(_Wording);
    ShowWording();
}

void GoalView::SetWordingValue(int _Value)
{
    m_Wording.SetValue(_Value);
    ShowWording();
}

void GoalView::SetWordingIcon(const std::string& _Name)
{
    m_Wording.SetIcon(_Name);
    ShowWording();
}

void GoalView::ShowWording()
{
    if (Engine::UI::Text* text = m_GoalText.Get())
        text->SetText(m_Wording.GetText());
}

void GoalView::ReplayPanCamera()
{
    if (!m_CanReplayPanCam)
        return;
    m_CanReplayPanCam = false;
    onReplayPanCamera.Invoke(true);
}
