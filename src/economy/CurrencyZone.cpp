/*
 * Keeps pieces on a fixed list of drop spots and stores their count in the save. Awake builds the
 * spots and makes the saved pieces again; later pieces come in through AddCurrency or FillSlot. A
 * spot is claimed before its piece starts to fly, so capacity already leaves out pieces still in
 * the air. An imposed spot count limits which spots take new pieces and which model is shown, but
 * does not remove pieces already placed.
 */
#include "economy/CurrencyZone.h"

#include "economy/Currency.h"
#include "economy/CurrencyData.h"
#include "frame/SaveManager.h"
#include "platform/content/Reflect.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

using namespace Engine;

void CurrencyZone::DropModel::Reflect(Reflector& _R)
{
    _R.Field("m_Model", m_Model);
    // Authored as [smallest, largest] spot count.
    glm::vec2 range(m_Range);
    _R.Field("m_Range", range);
    // Read as floats so that a fraction can be reported: 2.5 differs from its floor 2 and fails,
    // while the conversion to integers would cut it to 2 unnoticed.
    if (range != glm::floor(range))
        _R.Fail("m_Range: expected whole spot counts");
    m_Range = glm::ivec2(range);
}

void CurrencyZone::Reflect(Reflector& _R)
{
    _R.Field("m_SpotTrs", m_SpotTrs);
    _R.Field("m_DefaultModel", m_DefaultModel);
    _R.Field("m_DropModels", m_DropModels);
    _R.Field("m_SaveKey", m_SaveKey);
    _R.Field("m_CurrencyType", m_CurrencyType);
}

std::string CurrencyZone::Validate() const
{
    if (m_SaveKey.empty())
        return "m_SaveKey: a zone saves its piece count under a key of its own";
    if (!m_CurrencyType)
        return "m_CurrencyType: a zone makes its saved pieces again in this currency";
    for (size_t i = 0; i < m_SpotTrs.size(); ++i)
        if (!m_SpotTrs[i])
            return "m_SpotTrs[" + std::to_string(i) + "]: the slot is missing";
    for (size_t i = 0; i < m_DropModels.size(); ++i)
        if (m_DropModels[i].m_Range.x > m_DropModels[i].m_Range.y)
            return "m_DropModels[" + std::to_string(i) +
                   "].m_Range: the smallest count (x) is above the largest (y)";
    return {};
}

void CurrencyZone::Awake()
{
    m_DropSpots.clear();
    // Place keeps an index into this list across frames, so the list must not shrink while pieces
    // are flying.
    for (const Ref<GameObject>& slot : m_SpotTrs)
        m_DropSpots.push_back({true, false, slot, nullptr});
    m_SaveManager = SaveManager::Instance();
    if (!m_CurrencyType)
        return;
    // The saved pieces fly into the first slots; a count above the slots makes only what fits.
    for (int32_t i = GetSavedCount(); i > 0 && CanAddCurrency(); --i)
        AddCurrency(Currency::Create(m_CurrencyType, GetGameObject()->GetPosition(), GetGameObject()), true);
}

int32_t CurrencyZone::GetSavedCount() const
{
    SaveManager* save = m_SaveManager.Get();
    // The zone's position is passed along with the key, so it must be the same here as in
    // SaveCount. Without a save manager the zone starts empty.
    return save ? save->GetObjectCurrencyQuantity(m_SaveKey, GetGameObject()->GetPosition()) : 0;
}

void CurrencyZone::SaveCount(int32_t _Count)
{
    if (SaveManager* save = m_SaveManager.Get())
        save->SaveObjectCurrencyQuantity(m_SaveKey, GetGameObject()->GetPosition(), _Count);
}

int32_t CurrencyZone::GetActiveSpotCount() const
{
    // An imposed -1 gives 0, and one above GetNbSpot() gives GetNbSpot(). AddCurrency and
    // GetCapacity walk m_DropSpots up to this number with no further check.
    return m_OverrideSpotCount ? std::clamp(m_SpotCount, 0, GetNbSpot()) : GetNbSpot();
}

// Ignores null, so a failed Create can be passed straight in. Callers ask CanAddCurrency first, as
// Awake and FillSlot do: with no free active spot the piece is still reparented and made
// untouchable, but gets no spot and is not counted.
void CurrencyZone::AddCurrency(Currency* _Piece, bool _FromLoad)
{
    if (!_Piece)
        return;
    _Piece->GetGameObject()->SetParent(GetGameObject());
    _Piece->EnableBase(false);
    _Piece->SetInteractable(false);
    // Only an active slot: a piece must never rest where the imposed count says there is none.
    const int32_t active = GetActiveSpotCount();
    for (int32_t i = 0; i < active; ++i)
    {
        DropSpot& spot = m_DropSpots[size_t(i)];
        if (!spot.m_IsFree)
            continue;
        // Claimed before the flight begins, so another piece added in the same frame takes the
        // next spot.
        AffectSpot(_Piece, spot);
        StartSequence(Place(size_t(i)));
        // Adds one to the stored number instead of counting spots, so saved pieces that did not
        // fit stay in the count.
        if (!_FromLoad)
            SaveCount(GetSavedCount() + 1);
        return;
    }
}

void CurrencyZone::FillSlot(int32_t _Count)
{
    if (!m_CurrencyType)
        return;
    // Stops when the zone is full: asked for 5 with 3 free spots, it makes 3. A count of 0 or less
    // makes none.
    for (int32_t i = 0; i < _Count && CanAddCurrency(); ++i)
        AddCurrency(Currency::Create(m_CurrencyType, GetGameObject()->GetPosition(), GetGameObject()), false);
}

void CurrencyZone::AffectSpot(Currency* _Piece, DropSpot& _Spot)
{
    _Spot.m_IsFree = false;
    _Spot.m_Currency = _Piece;
}

// Clears only the spot; the piece itself and the saved count are left for the caller to handle.
void CurrencyZone::FreeSpot(DropSpot& _Spot)
{
    _Spot.m_IsFree = true;
    _Spot.m_Currency = nullptr;
}

// Needs the spot's piece to be set already, which AffectSpot does. The target position is read
// once, so a slot that moves during the flight is not followed.
Sequence CurrencyZone::Place(size_t _Spot)
{
    m_DropSpots[_Spot].m_IsMoving = true;
    Ref<Currency> piece = m_DropSpots[_Spot].m_Currency;
    GameObject* target = m_DropSpots[_Spot].m_Target.Get();
    const glm::vec3 to = target ? target->GetPosition() : GetGameObject()->GetPosition();
    const glm::vec3 from = piece->GetGameObject()->GetPosition();
    co_await Tween(c_PlacingDuration,
                   [&](float _T)
                   {
                       if (Currency* flying = piece.Get())
                           flying->GetGameObject()->SetPosition(glm::mix(from, to, _T));
                   });
    co_await NextFrame();
    if (Currency* landed = piece.Get())
        OnCurrencyPlaced(landed);
    // Cleared after OnCurrencyPlaced, which therefore still finds the spot marked as moving, and
    // cleared also when the piece was destroyed on the way.
    m_DropSpots[_Spot].m_IsMoving = false;
}

bool CurrencyZone::CanAddCurrency() const
{
    return GetCapacity() > 0;
}

int32_t CurrencyZone::GetCapacity() const
{
    const auto first = m_DropSpots.begin();
    // Counts free spots among the active ones only: with 10 spots, an imposed count of 4 and the
    // first 3 taken, the capacity is 1.
    return int32_t(
        std::count_if(first, first + GetActiveSpotCount(), [](const DropSpot& _S) { return _S.m_IsFree; }));
}

void CurrencyZone::SetSpotCount(int32_t _Count)
{
    m_OverrideSpotCount = true;
    m_SpotCount = _Count;
    if (GameObject* model = m_DefaultModel.Get())
        model->SetActive(false);
    // Both ends of a range are included, so [1, 3] shows its model at 3 and hides it at 4. The
    // count is compared as given, not clamped to the number of spots.
    for (const DropModel& drop : m_DropModels)
        if (GameObject* model = drop.m_Model.Get())
            model->SetActive(drop.m_Range.x <= _Count && _Count <= drop.m_Range.y);
}

void CurrencyZone::SetDefaultSpotCount()
{
    m_OverrideSpotCount = false;
    for (const DropModel& drop : m_DropModels)
        if (GameObject* model = drop.m_Model.Get())
            model->SetActive(false);
    if (GameObject* model = m_DefaultModel.Get())
        model->SetActive(true);
}

void CurrencyZone::WriteState(nlohmann::json& _Entry) const
{
    _Entry["currency"] = m_CurrencyType ? nlohmann::json(m_CurrencyType->m_SaveKey) : nullptr;
    // Covers the whole list, while "free" looks at active spots only, so the two need not add up
    // to the spot count. Six pieces under an imposed count of 4 can give 6 and 0.
    _Entry["pieces"] = std::count_if(m_DropSpots.begin(), m_DropSpots.end(),
                                     [](const DropSpot& _S) { return !_S.m_IsFree; });
    _Entry["free"] = GetCapacity();
}
