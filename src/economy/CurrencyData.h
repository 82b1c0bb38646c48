// CurrencyData: one authored currency type (money, stone, wood, ...). The game never makes currency
// types at run time and tells them apart by the identity of the asset, never by name. Amounts of a
// currency are signed 32-bit counts of pieces.
#pragma once

#include "platform/content/Content.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

class CurrencyData : public Engine::DataAsset
{
public:
    // The carried amount is saved under this key; it is also the icon's name in rich-text sprite tags.
    std::string m_SaveKey;
    // Sprite shown beside every count of this currency: its save key ("Money").
    std::string m_Icon;
    // Every physical piece of this currency is an instance of this template (a Currency).
    Engine::TemplateRef m_Prefab;
    // True: the amount lives in the player file and survives the level; false: in the level file.
    bool m_IsHardCurrency = false;
    // Counts against the bag capacity.
    bool m_IsInBag = true;
    // Lost when the astronaut dies.
    bool m_IsLosable = true;
    // Has a line in the desk's shop.
    bool m_CanBeSold = false;
    // Money paid for one piece at the desk.
    int32_t m_SellingPrice = 0;
    // A worker harvesting this currency wears these (suit slot 1, top slot 2, "_EmissionColor").
    glm::vec4 m_WorkerSuitColor{1.f};
    glm::vec4 m_WorkerTopColor{1.f};
    glm::vec4 m_WorkerEmissiveColor{0.f, 0.f, 0.f, 1.f};
    // The currency's own colour: its pieces, icon, panels and collect bursts.
    glm::vec4 m_Color{1.f};

    void Reflect(Engine::Reflector& _R) override;
    void OnLoaded() override;
};
