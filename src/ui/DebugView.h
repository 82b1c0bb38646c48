// DebugView: the developers' panel — a currency cheat, the frame-time profiler, and the screens no
// game flow opens (survey, failure). Hidden from players: key F1, or a finger held 1.5 s in the
// top-left corner of the screen, opens and closes it.
#pragma once

#include "platform/ui/Text.h"
#include "ui/View.h"

#include <cstddef>

class DebugView : public View<DebugView>
{
public:
    static constexpr const char* c_ProfilerLogName = "mylog";
    static constexpr size_t c_ProfilerMaxUsedMemory = 268435456; // 256 MiB
    static constexpr float c_HoldToOpen = 1.5f;                  // real seconds
    static constexpr float c_CornerSize = 0.12f;                 // fraction of the screen's width

    // Authored.
    Engine::Ref<Engine::UI::Button> m_CheatButton;
    Engine::Ref<Engine::UI::Button> m_ProfilerStartButton;
    Engine::Ref<Engine::UI::Button> m_ProfilerEndButton;
    Engine::Ref<Engine::UI::Button> m_SurveyButton;
    Engine::Ref<Engine::UI::Button> m_FailureButton;
    Engine::Ref<Engine::UI::Button> m_CloseButton;
    Engine::Ref<Engine::UI::Text> m_ProfilerText;

    void OnCheatButton();
    void OnProfilerStartButton();
    void OnProfilerEndButton();

    void Reflect(Engine::Reflector& _R) override;
    void Update() override;

protected:
    void Init() override;

private:
    void Toggle();
    bool IsCornerHeld();

    float m_HeldTime = 0.f;
    bool m_HoldUsed = false; // the current press already toggled the panel
};
