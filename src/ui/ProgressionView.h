// ProgressionView: the in-game HUD, shown while the game phase is GAME. It shows what its callers
// tell it and counts nothing itself: the money and the carried currencies (one line each, shown
// while the count is above 0), the bag counter ("12/20", or the unlimited icon while stacking is
// unlimited, and "MAX" once the bag is full), the level's progress bar in percent, the rescued-worker
// counter, one line per running timed bonus with the time it has left, the joystick, and the zoom and
// desk buttons with their tutorial arrows. Its alerts (bag full, worker counter) pulse in colour and
// scale over game time.
//
// The carried stack, the level, the bonus manager, the goal steps and the astronaut call it; its
// buttons call the camera's zoom and open the desk. Lines made at run time are stacked top down in
// their container in the order they were made.
#pragma once

#include "bonus/BonusLinks.h"
#include "goals/GoalLinks.h"
#include "platform/content/Content.h"
#include "platform/core/Curve.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/PlayerLinks.h"
#include "player/StackLinks.h"
#include "revival/RevivalLinks.h"
#include "ui/View.h"

#include <glm/glm.hpp>

#include <map>
#include <string>

namespace CustomPackages
{
class VisualJoystick;
}
class BonusLine;
class CurrencyData;
class CurrencyLine;
class MainCamera;
class Pulse;
class RVBonusData;

class ProgressionView : public View<ProgressionView>,
                        public IStackHud,
                        public IPlayerHud,
                        public IGrowthHud,
                        public IGoalHud,
                        public IBonusHud,
                        public IWorkerHud
{
public:
    struct CurrencyStruct
    {
        const CurrencyData* m_Data = nullptr;
        Engine::Ref<CurrencyLine> m_Line;
    };
    struct BonusStruct
    {
        const RVBonusData* m_Data = nullptr;
        Engine::Ref<BonusLine> m_Line;
    };

    static constexpr float c_LineSpacing = 12.f; // canvas units between stacked lines

    // Authored.
    Engine::Ref<CustomPackages::VisualJoystick> m_Joystick;
    Engine::Ref<Pulse> m_TutoArrowDeskButton;
    Engine::Ref<Pulse> m_TutoArrowZoomButton;
    Engine::Ref<Engine::UI::UIRect> m_BagContainer;
    Engine::Ref<Engine::UI::Text> m_BagCounterText;
    Engine::Ref<Engine::UI::Image> m_BagInfiniteIcon;
    Engine::Ref<Engine::GameObject> m_BagMaxBadge; // "MAX", shown while the bag is full
    Engine::Ref<Engine::UI::Image> m_ProgressBarFill;
    Engine::Ref<Engine::UI::Text> m_ProgressBarText;
    float m_ProgressBarDuration = 0.6f;
    Engine::AnimationCurve m_ProgressBarCurve = Engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    Engine::Ref<CurrencyLine> m_MoneyLine;
    Engine::TemplateRef m_CurrencyLinePrefab;
    Engine::Ref<Engine::UI::UIRect> m_CurrencyContainer;
    Engine::TemplateRef m_BonusLinePrefab;
    Engine::Ref<Engine::UI::UIRect> m_BonusContainer;
    Engine::Ref<Engine::GameObject> m_WorkerCountContainer;
    Engine::Ref<Engine::UI::UIRect> m_WorkerCountTextTr;
    Engine::Ref<Engine::UI::Text> m_WorkerCountText;
    Engine::Ref<Engine::UI::FadeGroup> m_ButtonContainer;
    Engine::Ref<Engine::UI::Button> m_ZoomButton;
    Engine::Ref<Engine::UI::Image> m_ZoomButtonImage;
    std::string m_ZoomPlusIcon = "ZoomIn";
    std::string m_ZoomMinusIcon = "ZoomOut";
    Engine::Ref<Engine::UI::UIRect> m_DeskButton; // its object holds the button
    glm::vec4 m_BaseColor{1.f};
    glm::vec4 m_AlertColor{1.f, 0.25f, 0.25f, 1.f};
    float m_AlertDuration = 0.35f;
    float m_AlertScaleFactor = 1.25f;
    Engine::AnimationCurve m_AlertCurve{{{0.f, 0.f, 0.f, 0.f}, {0.5f, 1.f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}}};

    // --- The carried stack (IStackHud) ------------------------------------------------------------
    void RegisterMoney(const CurrencyData* _CurrencyData) override;
    void SetMoney(int _Value) override;
    // One line per currency, keyed by the asset's name; a second registration of a name is ignored.
    void RegisterCurrency(const CurrencyData* _CurrencyData) override;
    // The line shows only while _Value > 0.
    void SetCurrency(const std::string& _Name, int _Value) override;
    void SetBagCounter(int _Count, int _Capacity, bool _IsInfinite) override;
    // Three pulses of the bag counter and the desk button; ignored while one runs.
    void PlayBagFullAlert() override;

    // --- The desk screen --------------------------------------------------------------------------
    void EnableCurrencyContainer(bool _Enable);

    // --- The bonus manager: one line per bonus key ------------------------------------------------
    void RegisterBonus(const RVBonusData* _BonusData) override;
    void UnregisterBonus(const RVBonusData* _BonusData) override;
    void SetBonusFill(const RVBonusData* _BonusData, float _Percent) override;

    // --- The level --------------------------------------------------------------------------------
    void EnableWorkerCounter(bool _Enable) override;
    void SetWorkerCount(int _Count, int _Total) override;
    // Restarts the worker counter's pulse towards _Color.
    void PlayWorkerPulse(const glm::vec4& _Color) override;
    // The bar at once: fill _Value (0..1), text in whole percent.
    void SetProgression(float _Value) override;
    // The bar animated over m_ProgressBarDuration; several may run at once.
    void PlayProgressBar(float _FromValue, float _ToValue) override;

    // --- Buttons and arrows -----------------------------------------------------------------------
    // The buttons take touches only while enabled.
    void EnableButtons(bool _Enable) override;
    bool AreButtonsEnabled() const { return m_ButtonsEnabled; }
    void EnableDeskArrow(bool _Enable) override;
    void EnableZoomArrow(bool _Enable) override;
    void OnZoomButton();
    void OnDeskButton();
    void OnZoomStatusChanged(bool _ZoomStatus);

    glm::vec2 GetJoystickPosition() const;

    // --- For tests and the state dump -------------------------------------------------------------
    CurrencyLine* GetCurrencyLine(const std::string& _Name) const;
    BonusLine* GetBonusLine(const std::string& _BonusKey) const;
    bool IsPlayingBagAlert() const { return m_IsPlayingBagAlert; }

    // The desk button shows only where a desk screen can open the desk (and close it again).
    void Show() override;

    void Reflect(Engine::Reflector& _R) override;

protected:
    void Init() override;
    void OnDisable() override;

private:
    Engine::Sequence BagFullAlert();
    void ShowBagAlert(float _Alert);
    void ShowWorkerPulse(const glm::vec4& _Color, float _Pulse);
    Engine::Sequence WorkerPulse(glm::vec4 _Color);
    Engine::Sequence ProgressBar(float _FromValue, float _ToValue);

    glm::vec3 m_BagContainerTrScale{1.f};
    glm::vec3 m_WorkerCountTextTrScale{1.f};
    glm::vec3 m_DeskButtonScale{1.f}; // taken when a bag alert starts
    std::map<std::string, CurrencyStruct> m_Currencies;
    std::map<std::string, BonusStruct> m_Bonuses;
    Engine::Ref<MainCamera> m_MainCamera;
    Engine::Subscription m_ZoomSubscription;
    bool m_IsPlayingBagAlert = false;
    bool m_ButtonsEnabled = true;
    Engine::SequenceHandle m_WorkerPulse;
};
