// CurrencyPackPopup: offers a set of currencies for a rewarded video ("RVCurrencyPack"). The level
// registers the packs when it is made; they fill the row containers two by two. A watched video
// flies each pack in through the bonus feedbacks, one every 0.2 seconds, and closes the popup; a
// failed one leaves it open. A floating currency pack opens it.
//
//   {"type": "CurrencyPackPopup", "m_PanelTr": "Panel", "m_ContainerTrs": ["Panel/Row0", "Panel/Row1"],
//    "m_CurrencyLinePrefab": "UI/HUDCurrencyLine", "m_RVButton": "Panel/PackRVButton",
//    "m_IgnoreButton": "Panel/PackIgnoreButton"}
#pragma once

#include "bonus/BonusLinks.h"
#include "economy/CurrencyPack.h"
#include "platform/content/Content.h"
#include "ui/View.h"

#include <vector>

namespace Engine::UI
{
class UIRect;
}
class CurrencyData;

class CurrencyPackPopup : public View<CurrencyPackPopup>, public ICurrencyPackPopup
{
public:
    static constexpr const char* c_RVName = "RVCurrencyPack";
    static constexpr float c_GiveInterval = 0.2f;

    // Authored.
    Engine::Ref<Engine::UI::UIRect> m_PanelTr;
    std::vector<Engine::Ref<Engine::GameObject>> m_ContainerTrs;
    Engine::TemplateRef m_CurrencyLinePrefab; // a CurrencyLine
    Engine::Ref<Engine::UI::Button> m_RVButton;
    Engine::Ref<Engine::UI::Button> m_IgnoreButton;

    const std::vector<CurrencyPack>& GetPacks() const { return m_CurrencyPacks; }

    // --- ICurrencyPackPopup -------------------------------------------------------------------------
    void RegisterResource(const CurrencyData* _CurrencyData, int _Amount) override;
    void Clear() override;
    bool HasPacks() const override { return !m_CurrencyPacks.empty(); }
    void ShowPopup() override { Show(); }

    void OnRVButton();
    void OnIgnoreButton() { Hide(); }
    void OnRVDisplayed();
    void OnRVFailed() {}

    void Reflect(Engine::Reflector& _R) override;

protected:
    void Init() override;

private:
    Engine::Sequence Give(std::vector<CurrencyPack> _Packs);

    std::vector<CurrencyPack> m_CurrencyPacks;
};
