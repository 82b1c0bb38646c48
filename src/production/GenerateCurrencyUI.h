// GenerateCurrencyUI: the stock panel above a production machine — the currency icon and the stock
// against its capacity in plain numbers ("1500/2000"), its back golden while production is sped up.
// After an upgrade its texts rise one after the other, growing, and drop back out of sight.
//
//   {"type": "GenerateCurrencyUI", "m_Container": "Panel", "m_CurrencyIcon": "Panel/Icon",
//    "m_CurrencyAmount": "Panel/Amount", "m_BackImage": "Panel", "m_UpgradeText": ["Up0", "Up1"],
//    "m_GoingUpDuration": 0.8, "m_DelayBetweenText": 0.15, "m_ScaleFactor": 1.6,
//    "m_NormalColor": "#1b2330cc", "m_GoldenColor": "#ffd23fdd"}
#pragma once

#include "camera/FollowCameraPanel.h"
#include "platform/core/Curve.h"

#include <cstdint>
#include <vector>

namespace Engine::UI
{
class Image;
class Text;
} // namespace Engine::UI
class CurrencyData;

class GenerateCurrencyUI : public FollowCameraPanel
{
public:
    static constexpr float c_RiseHeight = 3.f; // world units a text rises by

    // Authored.
    Engine::Ref<Engine::GameObject> m_Container;
    Engine::Ref<Engine::UI::Image> m_CurrencyIcon;
    Engine::Ref<Engine::UI::Text> m_CurrencyAmount;
    Engine::Ref<Engine::UI::Image> m_BackImage;
    std::vector<Engine::Ref<Engine::GameObject>> m_UpgradeText; // hidden until they rise
    float m_GoingUpDuration = 0.8f;
    float m_DelayBetweenText = 0.15f;
    float m_ScaleFactor = 1.5f;
    Engine::AnimationCurve m_ScaleCurve = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    Engine::AnimationCurve m_MoveCurve = Engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    glm::vec4 m_NormalColor{0.106f, 0.137f, 0.188f, 0.8f};
    glm::vec4 m_GoldenColor{1.f, 0.824f, 0.247f, 0.87f};

    static GenerateCurrencyUI* Create(const Engine::TemplateRef& _Template, Engine::GameObject* _Owner,
                                      const glm::vec3& _LocalPos, const glm::vec2& _UIOffsets);

    void InitCurrency(const CurrencyData* _Currency);
    void SetCurrency(int32_t _Count, int32_t _Capacity);
    void SetEnabled(bool _Enabled);
    bool IsEnabled() const;
    void SetGolden(bool _Golden);
    // The texts rise one after the other; a new upgrade restarts them from their places.
    void PlayUpgrade();
    bool IsPlayingUpgrade() const { return IsRunning(m_UpgradeSequence); }

    void Reflect(Engine::Reflector& _R) override;
    void Awake() override;

private:
    Engine::Sequence Upgrade();
    Engine::Sequence Rise(size_t _Index);
    void ResetText(size_t _Index);

    std::vector<glm::vec3> m_TextRestPositions; // local, by m_UpgradeText index
    Engine::SequenceHandle m_UpgradeSequence;
    std::vector<Engine::SequenceHandle> m_RiseSequences;
};
