// The end-of-level screens: SuccessView, shown over the planet map once the ship has flown, and
// FailureView (shown by no part of the game flow; the debug panel can open it). Their continue
// button reloads the scene "Game", which starts again from the saved progress.
#pragma once

#include "ui/View.h"

// Reloads the scene "Game" at the end of the frame.
void ReloadGame();

template <class T> class ResultView : public View<T>
{
public:
    // Authored.
    Engine::Ref<Engine::UI::Button> m_ContinueButton;

    void OnContinueButton() { ReloadGame(); }

    void Reflect(Engine::Reflector& _R) override
    {
        View<T>::Reflect(_R);
        _R.Field("m_ContinueButton", m_ContinueButton);
    }

protected:
    void Init() override
    {
        View<T>::Init();
        this->OnClick(m_ContinueButton, [this] { OnContinueButton(); });
    }
};

class SuccessView : public ResultView<SuccessView>
{
};

class FailureView : public ResultView<FailureView>
{
};
