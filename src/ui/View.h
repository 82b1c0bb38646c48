// View<T>: the base of every screen. A screen is a single-instance component (T is its own class)
// that shows and hides its fade group with a fade over real time, so fades run while the game is
// paused. Every screen starts hidden; it takes touches only once a fade-in has finished, never during
// a fade. Listeners hear each change through the class-level events of the screen's class:
//
//   Engine::Subscription s = DeskView::OnShow.Subscribe([] { ... });
//
// Show() on a shown screen (or Hide() on a hidden one) does nothing. A change of direction during a
// fade restarts the fade from its start value: a fade-in always starts at opacity 0, a fade-out at 1.
//
// Authored fields: m_FadeInDuration, m_FadeOutDuration (seconds, 0.3 by default) and m_Group (the
// screen's fade group; the one on the screen's own object when not given). Screens wire their
// buttons with OnClick(m_PlayButton, [this] { OnPlayButton(); }) in Init.
#pragma once

#include "frame/SingletonMB.h"
#include "platform/content/Reflect.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/ui/Button.h"
#include "platform/ui/FadeGroup.h"

#include <functional>

using StateEvent = Engine::Event<>;

// What the state dump and other screen-wide walks see of any screen.
class IView
{
public:
    virtual ~IView() = default;
    virtual bool IsVisible() const = 0;
};

template <class T> class View : public SingletonMB<T>, public IView
{
public:
    static inline StateEvent OnHide;
    static inline StateEvent OnShow;
    static inline StateEvent OnTransitionFinished;

    float m_FadeInDuration = 0.3f;
    float m_FadeOutDuration = 0.3f;
    Engine::Ref<Engine::UI::FadeGroup> m_Group;

    void Reflect(Engine::Reflector& _R) override
    {
        _R.Field("m_FadeInDuration", m_FadeInDuration);
        _R.Field("m_FadeOutDuration", m_FadeOutDuration);
        _R.Field("m_Group", m_Group);
    }

    virtual void Show() { Transition(true); }
    virtual void Hide() { Transition(false); }

    // Shown or being shown.
    bool IsVisible() const final { return m_Visible; }
    // A fade runs now.
    bool IsFading() const { return this->IsRunning(m_Fade); }

protected:
    void Awake() override { Init(); }

    // Every screen starts hidden. Screens that extend it call the base first.
    virtual void Init()
    {
        if (!m_Group)
            m_Group = this->template GetComponent<Engine::UI::FadeGroup>();
        if (!m_Group)
            Engine::Log::Warning("[View] " + this->GetGameObject()->GetPath() +
                                 ": no fade group to show it with");
        m_Visible = false;
        ApplyGroup(0.f, false);
    }

    // Calls _Handler on each click of _Button (when authored) for as long as the screen lives.
    void OnClick(const Engine::Ref<Engine::UI::Button>& _Button, std::function<void()> _Handler)
    {
        if (Engine::UI::Button* button = _Button.Get())
            m_ButtonSubscriptions += button->onClick.Subscribe(std::move(_Handler));
    }

    void Transition(bool _Visible)
    {
        if (m_Visible == _Visible)
            return;
        m_Visible = _Visible;
        if (m_Visible)
            OnShow.Invoke();
        else
            OnHide.Invoke();
        this->StopSequence(m_Fade);
        // A screen on an inactive object cannot fade: it takes its end state at once.
        if (this->IsActiveAndEnabled())
        {
            // A fade of no duration ends inside StartSequence, and a listener of its end may have
            // started the next one already.
            Engine::SequenceHandle fade = this->StartSequence(Fade());
            if (!fade.IsNull())
                m_Fade = fade;
        }
        else
            FinishFade();
    }

    // A fade cut short by deactivation leaves the screen in its end state, never half shown.
    // Screens that override OnDisable call this first.
    void OnDisable() override
    {
        if (m_Fade.IsNull())
            return;
        m_Fade = {};
        ApplyGroup(m_Visible ? 1.f : 0.f, m_Visible);
    }

private:
    Engine::Sequence Fade()
    {
        m_Duration = m_Visible ? m_FadeInDuration : m_FadeOutDuration;
        ApplyGroup(m_Visible ? 0.f : 1.f, false);
        bool visible = m_Visible;
        co_await Engine::Tween(
            m_Duration, [this, visible](float _T) { ApplyGroup(visible ? _T : 1.f - _T, false); },
            Engine::TimeKind::Real);
        m_Fade = {};
        FinishFade();
    }

    void FinishFade()
    {
        ApplyGroup(m_Visible ? 1.f : 0.f, m_Visible);
        OnTransitionFinished.Invoke();
    }

    void ApplyGroup(float _Alpha, bool _Interactive)
    {
        Engine::UI::FadeGroup* group = m_Group.Get();
        if (!group)
            return;
        group->SetAlpha(_Alpha);
        group->SetInteractable(_Interactive);
        group->SetBlocksRaycasts(_Interactive);
    }

    Engine::Subscriptions m_ButtonSubscriptions;
    bool m_Visible = false;
    float m_Duration = 0.f;
    Engine::SequenceHandle m_Fade;
};
