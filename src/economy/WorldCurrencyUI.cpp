/*
 * Keeps one line object per registered currency inside the container, stacks the visible ones and
 * sizes the background to fit. RegisterCurrency builds a line from the prefab and files it under
 * the currency's name; SetCurrency and EnableCurrency then look it up by that name and do nothing
 * for a name that was not registered. Adding a line or changing its visibility ends in
 * LayOutLines, which works the stack out afresh from the container's children, not from the map.
 */
#include "economy/WorldCurrencyUI.h"

#include "economy/CurrencyData.h"
#include "economy/CurrencyLine.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/UIRect.h"

REGISTER_COMPONENT(WorldCurrencyUI);

using namespace Engine;

namespace
{
constexpr float c_LineSpacing = 8.f;
constexpr float c_BackgroundPadding = 24.f;
} // namespace

WorldCurrencyUI* WorldCurrencyUI::Create(const TemplateRef& _Template, GameObject* _Owner,
                                         const glm::vec3& _LocalPos, const glm::vec2& _UIOffsets)
{
    return CreatePanel<WorldCurrencyUI>(_Template, _Owner, _LocalPos, _UIOffsets, "WorldCurrencyUI");
}

void WorldCurrencyUI::Reflect(Reflector& _R)
{
    FollowCamera::Reflect(_R);
    _R.Field("m_BackgroundGo", m_BackgroundGo);
    _R.Field("m_CurrencyLinePrefab", m_CurrencyLinePrefab);
    _R.Field("m_CurrencyContainer", m_CurrencyContainer);
}

bool WorldCurrencyUI::RegisterCurrency(const CurrencyData* _Currency)
{
    if (!_Currency)
        return false;
    const std::string& name = _Currency->GetName();
    if (m_Currencies.count(name))
    {
        Log::Error("[WorldCurrencyUI] " + GetGameObject()->GetPath() + ": a line for a currency named " +
                   name + " exists already");
        return false;
    }
    GameObject* container = m_CurrencyContainer.Get();
    if (!m_CurrencyLinePrefab || !container)
        return false;
    GameObject* object = Instantiate(m_CurrencyLinePrefab, container);
    CurrencyLine* line = object->GetComponentInChildren<CurrencyLine>(true);
    if (!line)
    {
        Log::Error("[WorldCurrencyUI] " + m_CurrencyLinePrefab.GetPath() + " has no CurrencyLine");
        // The instance already sits in the container, so leaving it there could take up room in a
        // later layout.
        Engine::Destroy(object);
        return false;
    }
    line->SetIcon(_Currency->m_Icon);
    // Entered only once the line is known to exist: a failed registration leaves the name free for
    // another try. The count is not set here; that is SetCurrency's part.
    m_Currencies[name] = {_Currency, line};
    LayOutLines();
    return true;
}

void WorldCurrencyUI::SetCurrency(const std::string& _Name, int32_t _Number)
{
    if (CurrencyLine* line = GetCurrencyLine(_Name))
        line->SetCount(_Number);
}

void WorldCurrencyUI::EnableCurrency(const std::string& _Name, bool _Enabled)
{
    CurrencyLine* line = GetCurrencyLine(_Name);
    // Setting the state a line already has returns early, so callers may repeat the call without
    // paying for a layout.
    if (!line || line->GetGameObject()->IsActiveSelf() == _Enabled)
        return;
    line->GetGameObject()->SetActive(_Enabled);
    LayOutLines();
}

CurrencyLine* WorldCurrencyUI::GetCurrencyLine(const std::string& _Name) const
{
    auto it = m_Currencies.find(_Name);
    return it == m_Currencies.end() ? nullptr : it->second.m_Line.Get();
}

void WorldCurrencyUI::LayOutLines()
{
    GameObject* container = m_CurrencyContainer.Get();
    if (!container)
        return;
    std::vector<UI::UIRect*> shown;
    float height = 0.f;
    for (GameObject* child : container->GetChildren())
    {
        UI::UIRect* rect = child->GetComponent<UI::UIRect>();
        // Hidden and destroyed children take no space, so the remaining lines close the gap.
        if (!rect || !child->IsAlive() || !child->IsActiveSelf())
            continue;
        height += (shown.empty() ? 0.f : c_LineSpacing) + rect->GetSizeDelta().y;
        shown.push_back(rect);
    }
    float top = height * 0.5f;
    for (UI::UIRect* rect : shown)
    {
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetPivot({0.5f, 1.f});
        rect->SetAnchoredPosition({0.f, top});
        top -= rect->GetSizeDelta().y + c_LineSpacing;
    }
    // Only the height follows the lines; the authored width stays. The 88 above gives 112, and
    // with no line shown the padding of 24 remains.
    if (GameObject* back = m_BackgroundGo.Get())
        if (UI::UIRect* rect = back->GetComponent<UI::UIRect>())
            rect->SetSizeDelta({rect->GetSizeDelta().x, height + c_BackgroundPadding});
}
