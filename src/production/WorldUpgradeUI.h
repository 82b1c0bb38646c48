// WorldUpgradeUI: the upgrade panel beside a production machine — the next level ("LVL 2"), its
// price (icon and plain number) and a button. The button shows the normal sprite when the astronaut
// carries the price, else the rewarded-video sprite with its badge; a tap only raises
// onUpgradeButton, the machine decides between paying and the video. The button takes no touch while
// the astronaut is blocked (a camera pan, the desk).
//
//   {"type": "WorldUpgradeUI", "m_Container": "Panel", "m_Button": "Panel/Button",
//    "m_ButtonImage": "Panel/Button/Icon", "m_Level": "Panel/Level", "m_CurrencyIcon": "Panel/Icon",
//    "m_CurrencyPrice": "Panel/Price", "m_RVContainer": "Panel/Button/RV",
//    "m_NormalButtonSprite": "Upgrade", "m_RVButtonSprite": "RV"}
#pragma once

#include "camera/FollowCameraPanel.h"
#include "platform/core/Event.h"

#include <cstdint>
#include <string>

namespace Engine::UI
{
class Button;
class Image;
class Text;
} // namespace Engine::UI

class WorldUpgradeUI : public FollowCameraPanel
{
public:
    Engine::Event<> onUpgradeButton;

    // Authored.
    Engine::Ref<Engine::GameObject> m_Container;
    Engine::Ref<Engine::UI::Button> m_Button;
    Engine::Ref<Engine::UI::Image> m_ButtonImage;
    Engine::Ref<Engine::UI::Text> m_Level;
    Engine::Ref<Engine::UI::Image> m_CurrencyIcon;
    Engine::Ref<Engine::UI::Text> m_CurrencyPrice;
    Engine::Ref<Engine::GameObject> m_RVContainer;
    std::string m_NormalButtonSprite;
    std::string m_RVButtonSprite;

    static WorldUpgradeUI* Create(const Engine::TemplateRef& _Template, Engine::GameObject* _Owner,
                                  const glm::vec3& _LocalPos, const glm::vec2& _UIOffsets);

    void SetEnabled(bool _Enabled);
    bool IsEnabled() const;
    // _Level is the level the button buys; _Icon the sprite of its price's currency.
    void RefreshUpgrade(int _Level, const std::string& _Icon, int32_t _Price, bool _Buyable);

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;

private:
    void OnPlayerBlocked(bool _Blocked);

    Engine::Subscription m_ButtonSubscription;
    Engine::Subscription m_BlockedSubscription;
};
