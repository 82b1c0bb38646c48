/*
 * Copies the advert SDK's current card and banner state into the authored UI objects after each
 * frame's updates. The view holds no advert state of its own; a click on the close button goes to
 * the SDK, and its effect shows when the state is next read. UI references that are absent are
 * skipped.
 */
#include "ui/AdCardsView.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/device/AdSdk.h"

#include <cmath>

REGISTER_COMPONENT(AdCardsView);

namespace
{
void SetActive(const Engine::Ref<Engine::GameObject>& _Object, bool _Active)
{
    if (Engine::GameObject* object = _Object.Get())
        object->SetActive(_Active);
}

void SetText(const Engine::Ref<Engine::UI::Text>& _Text, const std::string& _Value)
{
    if (Engine::UI::Text* text = _Text.Get())
        text->SetText(_Value);
}

std::string Countdown(const Engine::Ads::Card& _Card)
{
    // Rounded up, so 4.2 seconds left reads as 5 and the text reaches 0 only when no time remains.
    // An interstitial then shows an empty text.
    int seconds = int(std::ceil(_Card.remaining));
    if (_Card.type == Engine::Ads::AdType::REWARDED_VIDEO)
        return "Reward in " + std::to_string(seconds) + " s";
    return seconds > 0 ? "You can close it in " + std::to_string(seconds) + " s" : "";
}
} // namespace

void AdCardsView::Reflect(Engine::Reflector& _R)
{
    _R.Field("m_Card", m_Card);
    _R.Field("m_CardTitle", m_CardTitle);
    _R.Field("m_CardCountdown", m_CardCountdown);
    _R.Field("m_CardPlacement", m_CardPlacement);
    _R.Field("m_CloseButton", m_CloseButton);
    _R.Field("m_Banner", m_Banner);
}

void AdCardsView::Awake()
{
    if (Engine::UI::Button* close = m_CloseButton.Get())
        m_CloseSubscription = close->onClick.Subscribe([] { Engine::Ads::CloseCard(); });
    // Brings the objects in line with the SDK at once, whatever active state they were authored
    // with.
    LateUpdate();
}

void AdCardsView::LateUpdate()
{
    const Engine::Ads::Card& card = Engine::Ads::GetCard();
    SetActive(m_Banner, Engine::Ads::IsBannerShown());
    SetActive(m_Card, card.visible);
    // The texts of a hidden card are left as they are; they are written again on the first update
    // that finds a card visible.
    if (!card.visible)
        return;
    bool video = card.type == Engine::Ads::AdType::REWARDED_VIDEO;
    SetText(m_CardTitle, video ? "REWARDED VIDEO" : "ADVERTISEMENT");
    SetText(m_CardCountdown, Countdown(card));
    SetText(m_CardPlacement, card.placement);
    // The whole button object is switched, so it can't be seen or clicked until the SDK allows
    // closing.
    if (Engine::UI::Button* close = m_CloseButton.Get())
        close->GetGameObject()->SetActive(card.canClose);
}
