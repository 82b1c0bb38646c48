/*
 * Switches screens on phase changes: it first hides the screen of the phase being left, then shows
 * those of the phase entered. Views are looked up at each change, and one that doesn't exist is
 * skipped.
 */
#include "game/UIBinding.h"

#include "frame/FSMManager.h"
#include "game/GameManager.h"
#include "platform/content/Registry.h"
#include "ui/BonusFeedbacksView.h"
#include "ui/MainMenuView.h"
#include "ui/ProgressionView.h"
#include "ui/ResultViews.h"
#include "ui/SettingsView.h"

REGISTER_COMPONENT(UIBinding);

namespace
{
template <class T> void ShowView()
{
    if (T* view = T::Instance())
        view->Show();
}
template <class T> void HideView()
{
    if (T* view = T::Instance())
        view->Hide();
}
} // namespace

void UIBinding::Awake()
{
    // Read once, so the menu keeps showing the level this scene plays.
    m_LevelIndex = GameManager::PlayedLevel();
    m_PhaseSubscription = FSMManager::onGamePhaseChanged.Subscribe([this](GamePhase _Old, GamePhase _New)
                                                                   { OnGamePhaseChanged(_Old, _New); });
}

void UIBinding::OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase)
{
    // The phase raised again (the first frame's MAIN_MENU, MAIN_MENU) is not a leave.
    bool left = _OldPhase != _NewPhase;
    // Only the HUD is hidden here; the settings and bonus views shown for GAME are not.
    if (left && _OldPhase == GamePhase::GAME)
        HideView<ProgressionView>();
    if (left && _OldPhase == GamePhase::MAIN_MENU)
        HideView<MainMenuView>();

    // Runs for a repeated phase too, so the first MAIN_MENU still shows the menu.
    switch (_NewPhase)
    {
    case GamePhase::META_VIEW:
        ShowView<SuccessView>();
        break;
    case GamePhase::GAME:
        ShowView<SettingsView>();
        ShowView<ProgressionView>();
        ShowView<BonusFeedbacksView>();
        break;
    case GamePhase::MAIN_MENU:
        // Called directly because this Show takes the level number.
        if (MainMenuView* menu = MainMenuView::Instance())
            menu->Show(m_LevelIndex);
        break;
    case GamePhase::START_TRANSITION:
    case GamePhase::WAITING_TO_LAUNCH:
    case GamePhase::LAUNCH:
        break;
    }
}
