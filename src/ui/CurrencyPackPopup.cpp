#include "ui/CurrencyPackPopup.h"

#include "bonus/AdManager.h"
#include "economy/CurrencyData.h"
#include "economy/CurrencyLine.h"
#include "platform/content/Registry.h"
#include "platform/ui/UIRect.h"
#include "player/Player.h"

REGISTER_COMPONENT(CurrencyPackPopup);

using namespace Engine;

void CurrencyPackPopup::Reflect(Reflector& _R)
{
    View::Reflect(_R);
    _R.Field("m_PanelTr", m_PanelTr);
    _R.Field("m_ContainerTrs", m_ContainerTrs);
    _R.Field("m_CurrencyLinePrefab", m_CurrencyLinePrefab);
    _R.Field("m_RVButton", m_RVButton);
    _R.Field("m_IgnoreButton", m_IgnoreButton);
}

void CurrencyPackPopup::Init()
{
    View::Init();
    OnClick(m_RVButton, [this] { OnRVButton(); });
    OnClick(m_IgnoreButton, [this] { OnIgnoreButton(); });
}

void CurrencyPackPopup::RegisterResource(const CurrencyData* _CurrencyData, int _Amount)
{
    if (!_CurrencyData || _Amount <= 0)
        return;
    const size_t row = m_CurrencyPacks.size() / 2;
    for (size_t i = 0; i < m_ContainerTrs.size(); ++i)
        if (GameObject* container = m_ContainerTrs[i].Get())
            container->SetActive(i <= row);
    m_CurrencyPacks.push_back({_CurrencyData, _Amount});
    GameObject* container = row < m_ContainerTrs.size() ? m_ContainerTrs[row].Get() : nullptr;
    if (!container || !m_CurrencyLinePrefab)
        return; // still given, only not shown
    GameObject* line = Instantiate(m_CurrencyLinePrefab, container);
    if (CurrencyLine* currencyLine = line->GetComponentInChildren<CurrencyLine>(true))
    {
        currencyLine->SetIcon(_CurrencyData->m_Icon);
        currencyLine->SetCount(_Amount);
    }
}

void CurrencyPackPopup::Clear()
{
    for (const Ref<GameObject>& ref : m_ContainerTrs)
        if (GameObject* container = ref.Get())
            for (GameObject* child : std::vector(container->GetChildren()))
                Destroy(child);
    m_CurrencyPacks.clear();
}

void CurrencyPackPopup::OnRVButton()
{
    if (AdManager* ads = AdManager::Instance())
        ads->ShowRV(
            c_RVName, [this] { OnRVDisplayed(); }, [this] { OnRVFailed(); }, this);
}

void CurrencyPackPopup::OnRVDisplayed()
{
    StartSequence(Give(m_CurrencyPacks));
    Hide();
}

Sequence CurrencyPackPopup::Give(std::vector<CurrencyPack> _Packs)
{
    for (const CurrencyPack& pack : _Packs)
    {
        const glm::vec3 from = m_PanelTr ? m_PanelTr->GetGameObject()->GetPosition() : glm::vec3(0.f);
        if (Player* player = Player::Instance())
            player->GiveCurrency(pack.m_Data, pack.m_Amount, true, false, from);
        co_await WaitSeconds(c_GiveInterval);
    }
}
