// The carried stack's timed transfers: flights of collected pieces, picking from sources and paying
// targets at one piece per zone every 0.05 s.
#include "player/PlayerStack.h"

#include "economy/Currency.h"
#include "economy/CurrencyData.h"
#include "economy/ICollectCurrency.h"
#include "economy/INeedCurrency.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

#include <algorithm>

using namespace Engine;

// Keeps two lists of running transfers, one for sources and one for targets, each entry pairing a
// zone's id with its sequence. An entry blocks a second sequence for the same zone and leaves when
// that sequence runs to its end or the caller stops it. Picked pieces go through the single-piece
// collect, which counts and saves them before their flight. Payments lower the amounts directly
// and make a new piece for each step. Sequences hold zones and pieces by reference and look them
// up again after each wait, since either may be gone by then.
bool PlayerStack::IsRunning(const std::vector<ZoneSequence>& _Map, ObjectId _Zone)
{
    return std::any_of(_Map.begin(), _Map.end(), [&](const ZoneSequence& _E) { return _E.m_Zone == _Zone; });
}

void PlayerStack::Forget(std::vector<ZoneSequence>& _Map, ObjectId _Zone)
{
    std::erase_if(_Map, [&](const ZoneSequence& _E) { return _E.m_Zone == _Zone; });
}

void PlayerStack::Stop(std::vector<ZoneSequence>& _Map, ObjectId _Zone)
{
    for (ZoneSequence& entry : _Map)
        if (entry.m_Zone == _Zone)
            StopSequence(entry.m_Sequence);
    // The entry must go here as well, because a sequence removes its own entry only when it
    // reaches its last line.
    Forget(_Map, _Zone);
}

// --- One piece ---------------------------------------------------------------------------------

void PlayerStack::CollectCurrency(Currency* _Currency, bool _Immediate)
{
    if (!_Currency || _Currency->IsCollected())
        return;
    // A currency that is not carried adds nothing, yet its piece still vanishes below. Capacity is
    // not checked here; PickFrom tests it before each pick.
    if (int index = IndexOf(_Currency->m_CurrencyData); index >= 0)
        AddToAmount(index, 1);
    SaveStack();
    if (_Immediate)
    {
        _Currency->Collect();
        Destroy(_Currency->GetGameObject());
        RefreshCounters();
    }
    else
        StartSequence(Fly(_Currency));
    PlayHaptic();
}

Sequence PlayerStack::Fly(Ref<Currency> _Piece)
{
    GameObject* object = _Piece->GetGameObject();
    glm::vec3 from = object->GetPosition();
    glm::vec3 startScale = object->GetLocalScale();
    co_await Tween(m_AnimDuration,
                   [&](float _T)
                   {
                       Currency* piece = _Piece.Get();
                       if (!piece)
                           return;
                       // Clamping keeps an overshooting curve from carrying the piece past the
                       // astronaut or shrinking it beyond the end scale. The height is not
                       // clamped.
                       float c = Clamp01(m_AnimCurve.Evaluate(_T));
                       float h = m_AnimHeight * m_AnimHeightCurve.Evaluate(_T);
                       // The target follows the moving astronaut.
                       glm::vec3 to = GetGameObject()->GetPosition();
                       piece->GetGameObject()->SetPosition(from + c * (to - from) + glm::vec3(0.f, h, 0.f));
                       // With start scale 1 and factor 0.4, c = 0.5 gives 1 + 0.5 * (0.4 - 1) =
                       // 0.7.
                       piece->GetGameObject()->SetLocalScale(
                           startScale + c * (startScale * m_AnimScaleFactor - startScale));
                   });
    // The piece may have been destroyed in flight. The counters are refreshed either way, since
    // its unit was added before take-off.
    if (Currency* piece = _Piece.Get())
    {
        piece->Collect();
        Destroy(piece->GetGameObject());
    }
    RefreshCounters();
}

// --- Sources -----------------------------------------------------------------------------------

void PlayerStack::CollectCurrency(ICollectCurrency* _CollectCurrency)
{
    Ref<ICollectCurrency> zone(_CollectCurrency);
    if (!_CollectCurrency || IsRunning(m_CollectSequences, zone.GetId()))
        return;
    // Tested before the source's content, so a full bag gives its feedback even at an empty
    // source.
    if (IsMaxCapacity())
    {
        PlayBagFullEffect();
        return;
    }
    if (!_CollectCurrency->HasCurrency())
        return;
    SequenceHandle sequence = StartSequence(PickFrom(zone));
    if (!sequence.IsNull())
        m_CollectSequences.push_back({zone.GetId(), sequence});
}

void PlayerStack::StopCollectCurrency(ICollectCurrency* _CollectCurrency)
{
    Stop(m_CollectSequences, Ref<ICollectCurrency>(_CollectCurrency).GetId());
}

Sequence PlayerStack::PickFrom(Ref<ICollectCurrency> _Zone)
{
    for (;;)
    {
        ICollectCurrency* zone = _Zone.Get();
        if (!zone || IsMaxCapacity() || !zone->HasCurrency())
            break;
        Currency* piece = zone->PickCurrency();
        if (!piece)
            break;
        piece->SetPassive();
        // The amount rises before the wait, so pieces still in the air already count when the next
        // round tests the capacity.
        CollectCurrency(piece, false);
        co_await WaitSeconds(c_TransferInterval);
    }
    ICollectCurrency* zone = _Zone.Get();
    // The effect plays only if the full bag left something behind; a source emptied by the last
    // pick ends quietly.
    if (zone && IsMaxCapacity() && zone->HasCurrency())
        PlayBagFullEffect();
    Forget(m_CollectSequences, _Zone.GetId());
}

// --- Targets -----------------------------------------------------------------------------------

void PlayerStack::GiveCurrency(INeedCurrency* _NeedCurrency)
{
    Ref<INeedCurrency> zone(_NeedCurrency);
    if (!_NeedCurrency || IsRunning(m_GiveSequences, zone.GetId()))
        return;
    SequenceHandle sequence = StartSequence(PayInto(zone));
    if (!sequence.IsNull())
        m_GiveSequences.push_back({zone.GetId(), sequence});
}

void PlayerStack::StopGiveCurrency(INeedCurrency* _NeedCurrency)
{
    Stop(m_GiveSequences, Ref<INeedCurrency>(_NeedCurrency).GetId());
}

Sequence PlayerStack::PayInto(Ref<INeedCurrency> _Zone)
{
    for (size_t i = 0; i < m_CurrencyTypes.size(); ++i)
    {
        const CurrencyData* type = m_CurrencyTypes[i];
        INeedCurrency* zone = _Zone.Get();
        if (!zone)
            break;
        // About m_NbCurrencyGivenMax pieces of needed ÷ max each, finished by single units.
        int needed = zone->GetCurrencyAmount(type);
        // A need of 57 with a maximum of 10 gives steps of 5: eleven pieces pay 55, then two
        // single units finish it. A need of 7 divides to 0 and is paid in ones.
        int step = m_NbCurrencyGivenMax > 0 ? needed / m_NbCurrencyGivenMax : 0;
        if (step <= 0 || step > m_CurrencyAmount[i])
            step = 1;
        while (m_CurrencyAmount[i] > 0)
        {
            // Breaking here ends only this currency, and the outer loop goes on to the next. The
            // target's own answer ends the payment; needed only sizes the steps.
            zone = _Zone.Get();
            if (!zone || !zone->CanGiveCurrency(type))
                break;
            // Something else may have spent from this currency since the last piece, and a target
            // may take only single units (a zone's slot holds one).
            if (step > m_CurrencyAmount[i] || !zone->CanGiveCurrency(type, step))
                step = 1;
            Currency* piece = Currency::Create(type, GetGameObject()->GetPosition());
            if (!piece)
                break;
            // Subtracted only once the piece exists, so a failed creation costs nothing. The step
            // is at most the amount here, which keeps the amount from going below zero.
            m_CurrencyAmount[i] -= step;
            piece->SetPassive();
            zone->GiveCurrency(piece, step);
            SaveStack();
            RefreshCounters();
            PlayHaptic();
            needed -= step;
            if (needed < step || m_CurrencyAmount[i] < step)
                step = 1;
            co_await WaitSeconds(c_TransferInterval);
        }
    }
    Forget(m_GiveSequences, _Zone.GetId());
}
