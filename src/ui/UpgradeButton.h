// UpgradeButton: one upgrade at the desk — its icon and label, the level to buy ("LVL3", or "MAX"),
// the current and next value, the price lines, and the button. The button buys the next level when
// the astronaut carries the price; otherwise it wears the rewarded-video look and a click plays the
// video "RVUpgrade_" + the upgrade's key, whose reward gives the level for free. At the maximum
// there is no price and the button takes no clicks.
#pragma once

#include "platform/content/Content.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

#include <string>
#include <vector>

namespace Engine::UI
{
class Button;
class Image;
class Text;
class UIRect;
} // namespace Engine::UI
class CurrencyLine;
class UpgradeData;

class UpgradeButton : public Engine::Component
{
public:
    static constexpr const char* c_RVPrefix = "RVUpgrade_";
    static constexpr float c_NeedLineSpacing = 8.f;

    // Authored.
    Engine::Ref<Engine::UI::Image> m_Icon;
    Engine::Ref<Engine::UI::Text> m_LabelText;
    Engine::Ref<Engine::UI::Text> m_LevelText;
    Engine::Ref<Engine::UI::Text> m_CurrentValueText;
    Engine::Ref<Engine::UI::Text> m_NewValueText;
    Engine::Ref<Engine::UI::UIRect> m_NeedsContainerTr;
    Engine::TemplateRef m_NeedLinePrefab; // a CurrencyLine
    Engine::Ref<Engine::UI::Button> m_Button;
    Engine::Ref<Engine::UI::Image> m_ButtonImage;
    Engine::Ref<Engine::GameObject> m_RVContainer; // the rewarded-video badge
    std::string m_BuyableSprite;
    std::string m_RVSprite;
    Engine::Ref<Engine::GameObject> m_UpgradeArrow;

    void Init(const UpgradeData* _UpgradeData);
    // Level, values, look and price lines from the saved level and the carried amounts.
    void Refresh(bool _ArrowEnabled);
    const UpgradeData* GetUpgradeData() const { return m_Data; }
    bool IsRV() const { return m_IsRV; }
    void EnableArrow(bool _Enabled);
    void OnClick();

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;

private:
    void RefreshLines();

    const UpgradeData* m_Data = nullptr;
    std::vector<Engine::Ref<CurrencyLine>> m_Lines;
    bool m_IsRV = false;
    Engine::Subscription m_ClickSubscription;
};
