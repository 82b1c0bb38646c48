// WorldCurrencyUI: the panel floating above a need or a droppable zone, one line per currency (icon
// and number), keyed by the currency asset's name. It faces the camera like every FollowCamera panel
// and keeps its size on screen when the camera zooms out (FollowCameraPanel).
//
//   {"type": "WorldCurrencyUI", "m_BackgroundGo": "Back", "m_CurrencyLinePrefab": "UI/WorldCurrencyLine",
//    "m_CurrencyContainer": "Lines"}
#pragma once

#include "camera/FollowCameraPanel.h"
#include "platform/content/Content.h"

#include <cstdint>
#include <map>
#include <string>

class CurrencyData;
class CurrencyLine;

class WorldCurrencyUI : public FollowCameraPanel
{
public:
    struct CurrencyStruct
    {
        const CurrencyData* m_Data = nullptr;
        Engine::Ref<CurrencyLine> m_Line;
    };

    // Authored.
    Engine::Ref<Engine::GameObject> m_BackgroundGo; // sized to the lines shown
    Engine::TemplateRef m_CurrencyLinePrefab;
    Engine::Ref<Engine::GameObject> m_CurrencyContainer;

    // An instance of _Template as a child of _Owner at local zero, placed with FollowCamera::Init;
    // null without a template, and (logged) when it has no WorldCurrencyUI.
    static WorldCurrencyUI* Create(const Engine::TemplateRef& _Template, Engine::GameObject* _Owner,
                                   const glm::vec3& _LocalPos, const glm::vec2& _UIOffsets);

    // Adds a line with the currency's icon. A second currency of the same asset name is refused
    // (false, logged): the lines are keyed by that name.
    bool RegisterCurrency(const CurrencyData* _Currency);
    void SetCurrency(const std::string& _Name, int32_t _Number);
    void EnableCurrency(const std::string& _Name, bool _Enabled);
    // Null for a currency not registered.
    CurrencyLine* GetCurrencyLine(const std::string& _Name) const;

    void Reflect(Engine::Reflector& _R) override;

private:
    // Visible lines one under the other, centred on the container; the background wraps them.
    void LayOutLines();

    std::map<std::string, CurrencyStruct> m_Currencies;
};
