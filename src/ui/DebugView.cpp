#include "ui/DebugView.h"

#include "platform/content/Registry.h"
#include "platform/core/Time.h"
#include "platform/device/Profiler.h"
#include "platform/input/Input.h"
#include "player/Player.h"
#include "ui/ResultViews.h"
#include "ui/SurveyPopup.h"

#include <cstdio>

REGISTER_COMPONENT(DebugView);

void DebugView::Reflect(Engine::Reflector& _R)
{
    View::Reflect(_R);
    _R.Field("m_CheatButton", m_CheatButton);
    _R.Field("m_ProfilerStartButton", m_ProfilerStartButton);
    _R.Field("m_ProfilerEndButton", m_ProfilerEndButton);
    _R.Field("m_SurveyButton", m_SurveyButton);
    _R.Field("m_FailureButton", m_FailureButton);
    _R.Field("m_CloseButton", m_CloseButton);
    _R.Field("m_ProfilerText", m_ProfilerText);
}

void DebugView::Init()
{
    View::Init();
    OnClick(m_CheatButton, [this] { OnCheatButton(); });
    OnClick(m_ProfilerStartButton, [this] { OnProfilerStartButton(); });
    OnClick(m_ProfilerEndButton, [this] { OnProfilerEndButton(); });
    OnClick(m_SurveyButton,
            [this]
            {
                Hide();
                if (SurveyPopup* survey = SurveyPopup::Instance())
                    survey->Show();
            });
    OnClick(m_FailureButton,
            [this]
            {
                Hide();
                if (FailureView* failure = FailureView::Instance())
                    failure->Show();
            });
    OnClick(m_CloseButton, [this] { Hide(); });
}

void DebugView::OnCheatButton()
{
    if (Player* player = Player::Instance())
        player->GiveCurrencyCheat();
}

void DebugView::OnProfilerStartButton()
{
    Engine::Profiler::Start(Engine::Profiler::TemporaryCacheFolder() / c_ProfilerLogName,
                            c_ProfilerMaxUsedMemory);
}

void DebugView::OnProfilerEndButton()
{
    Engine::Profiler::Stop();
}

void DebugView::Update()
{
    if (Engine::Input::GetKeyDown("F1") || IsCornerHeld())
        Toggle();
    if (Engine::UI::Text* text = m_ProfilerText.Get(); text && IsVisible())
    {
        Engine::Profiler::Summary summary = Engine::Profiler::GetSummary();
        char line[96];
        std::snprintf(line, sizeof(line), "%s  %llu frames  mean %.1f  max %.1f ms",
                      Engine::Profiler::IsRecording() ? "REC" : "Idle", (unsigned long long)summary.m_Frames,
                      summary.m_MeanMs, summary.m_MaxMs);
        text->SetText(line);
    }
}

void DebugView::Toggle()
{
    if (IsVisible())
        Hide();
    else
        Show();
}

// True once per press, when the finger has stayed in the top-left corner long enough.
bool DebugView::IsCornerHeld()
{
    if (!Engine::Input::GetPointer())
    {
        m_HeldTime = 0.f;
        m_HoldUsed = false;
        return false;
    }
    glm::vec2 screen = Engine::Input::GetScreenSize();
    glm::vec2 pointer = Engine::Input::GetPointerPosition(); // y up
    float corner = c_CornerSize * screen.x;
    bool inCorner = pointer.x < corner && pointer.y > screen.y - corner;
    m_HeldTime = inCorner ? m_HeldTime + Engine::Time::RealDelta() : 0.f;
    if (m_HoldUsed || m_HeldTime < c_HoldToOpen)
        return false;
    m_HoldUsed = true;
    return true;
}
