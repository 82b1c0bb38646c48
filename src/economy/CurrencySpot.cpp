/*
 * Keeps a place stocked with pieces through a small state machine. Start lays the first batch at
 * once, or leaves the spot at NOTHING when the oxygen area covers it. Pieces report their
 * collection through subscriptions, and OnCurrencyCollected moves the spot to WAITING when the
 * count reaches one less than the batch size. After the delay Update tests the oxygen again and
 * starts Generate, which drops the asteroid, replaces the batch and sets GENERATED.
 */
#include "economy/CurrencySpot.h"

#include "economy/Currency.h"
#include "economy/CurrencyData.h"
#include "economy/EconomyLinks.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <nlohmann/json.hpp>

using namespace Engine;

REGISTER_COMPONENT(CurrencySpot);

namespace
{
const glm::vec3 c_Up(0.f, 1.f, 0.f);
const glm::quat c_Identity(1.f, 0.f, 0.f, 0.f);

const char* ToString(CurrencySpot::State _State)
{
    switch (_State)
    {
    case CurrencySpot::State::NOTHING:
        return "NOTHING";
    case CurrencySpot::State::WAITING:
        return "WAITING";
    case CurrencySpot::State::GENERATING:
        return "GENERATING";
    case CurrencySpot::State::GENERATED:
        return "GENERATED";
    }
    return "?";
}
} // namespace

void CurrencySpot::WriteState(nlohmann::json& _Entry) const
{
    _Entry["currency"] = m_CurrencyData ? nlohmann::json(m_CurrencyData->m_SaveKey) : nlohmann::json(nullptr);
    _Entry["state"] = ToString(m_State);
}

void CurrencySpot::Reflect(Reflector& _R)
{
    _R.Field("m_AsteroidPrefab", m_AsteroidPrefab);
    _R.Field("m_CurrencyData", m_CurrencyData);
    _R.Field("m_AsteroidDuration", m_AsteroidDuration);
    _R.Field("m_CurrencyDuration", m_CurrencyDuration);
    _R.Field("m_CurrencyHeight", m_CurrencyHeight);
    _R.Field("m_CurrencyHeightCurve", m_CurrencyHeightCurve);
    _R.Field("m_RadiusRange", m_RadiusRange);
    _R.Field("m_WaitingDuration", m_WaitingDuration);
    _R.Field("m_Count", m_Count);
}

std::string CurrencySpot::Validate() const
{
    if (!m_CurrencyData)
        return "m_CurrencyData: a spot needs the currency of its pieces";
    if (m_RadiusRange.x < 0.f || m_RadiusRange.x > m_RadiusRange.y)
        return "m_RadiusRange: the nearest distance (x) must be at least 0 and at most the farthest (y)";
    // ComputePlaces divides the full circle by this count.
    if (m_Count < 1)
        return "m_Count: " + std::to_string(m_Count) + " must be at least 1";
    if (m_AsteroidDuration < 0.f || m_CurrencyDuration < 0.f || m_WaitingDuration < 0.f)
        return "m_AsteroidDuration, m_CurrencyDuration, m_WaitingDuration: a duration must not be negative";
    return {};
}

void CurrencySpot::Awake()
{
    m_CircleManager = FindObjectOfType<IOxygenArea>();
}

void CurrencySpot::Start()
{
    if (IsInOxygen())
    {
        m_State = State::NOTHING;
        return;
    }
    m_State = State::GENERATED;
    m_CollectedCount = 0;
    GenerateImmediate();
}

void CurrencySpot::Update()
{
    if (m_State != State::WAITING || Time::Now() - m_Time <= double(m_WaitingDuration))
        return;
    if (IsInOxygen())
    {
        m_State = State::NOTHING;
        return;
    }
    // Set before the sequence starts, so the next Update no longer sees WAITING and cannot start a
    // second asteroid.
    m_State = State::GENERATING;
    StartSequence(Generate());
}

bool CurrencySpot::IsInOxygen() const
{
    IOxygenArea* area = m_CircleManager.Get();
    // With no oxygen area in the scene the spot counts as outside and goes on making pieces.
    return area && area->IsPositionInside(GetGameObject()->GetPosition(), 0.f);
}

std::vector<glm::vec3> CurrencySpot::ComputePlaces() const
{
    std::vector<glm::vec3> places;
    if (m_Count <= 0)
        return places;
    glm::vec3 center = GetGameObject()->GetPosition();
    float startAngle = Random::Range(0.f, 360.f);
    for (int32_t i = 0; i < m_Count; ++i)
    {
        float radius = Random::Range(m_RadiusRange.x, m_RadiusRange.y);
        // Angles are evenly spaced and only the radius varies per piece: 6 pieces from a start
        // angle of 10 stand at 10, 70, 130, 190, 250 and 310 degrees.
        places.push_back(center + Heading(startAngle + 360.f / float(m_Count) * float(i)) * radius);
    }
    return places;
}

void CurrencySpot::AddPiece(const glm::vec3& _Position)
{
    Currency* piece = Currency::Create(m_CurrencyData, _Position, GetGameObject());
    // A null piece is stored too, because Generate pairs m_Currencies[i] with places[i] and a
    // skipped entry would shift the later pieces.
    m_Currencies.push_back(piece);
    if (piece)
        m_PieceSubscriptions.push_back(
            piece->onCollected.Subscribe([this](Currency*) { OnCurrencyCollected(); }));
}

void CurrencySpot::GenerateImmediate()
{
    m_Currencies.clear();
    for (const glm::vec3& place : ComputePlaces())
        AddPiece(place);
}

Sequence CurrencySpot::Generate()
{
    glm::vec3 to = GetGameObject()->GetPosition();
    glm::vec3 from = to + c_Up * 20.f + Heading(Random::Range(0.f, 360.f)) * 5.f;
    glm::quat facing = LookRotation(glm::normalize(to - from));
    // Held as a Ref and looked up again in each step, since the rock may be destroyed while the
    // sequence is suspended. Without a prefab it stays empty and the tween still runs, so the
    // timing is the same.
    Ref<GameObject> asteroid;
    if (m_AsteroidPrefab)
        asteroid = Instantiate(m_AsteroidPrefab, from, c_Identity, GetGameObject());
    co_await Tween(m_AsteroidDuration,
                   [&](float _T)
                   {
                       if (GameObject* rock = asteroid.Get())
                           rock->SetPositionAndRotation(glm::mix(from, to, _T), facing);
                   });
    // Leaves the rock on the spot for one more frame before it is removed.
    co_await NextFrame();
    if (GameObject* rock = asteroid.Get())
        Engine::Destroy(rock);

    // Pieces of the earlier batch that still lie around are only forgotten: they keep counting.
    std::erase_if(m_PieceSubscriptions, [](const Subscription& _S) { return !_S.IsActive(); });
    m_Currencies.clear();
    std::vector<glm::vec3> places = ComputePlaces();
    for (size_t i = 0; i < places.size(); ++i)
        AddPiece(to); // every piece rises from the crater
    // Reset after the new pieces exist, which also drops collections of leftover pieces made while
    // the asteroid was falling.
    m_CollectedCount = 0;
    // Set before the pieces spread out, because they may be collected in flight; setting it after
    // the tween could overwrite a WAITING that came meanwhile.
    m_State = State::GENERATED;

    auto placeAll = [&](float _T, float _Height)
    {
        // Pieces collected and destroyed during the flight resolve to null and are skipped, while
        // the others keep their own place.
        for (size_t i = 0; i < m_Currencies.size(); ++i)
            if (Currency* piece = m_Currencies[i].Get())
                piece->GetGameObject()->SetPosition(glm::mix(to, places[i], _T) + c_Up * _Height);
    };
    co_await Tween(m_CurrencyDuration, [&](float _T)
                   { placeAll(_T, Lerp(0.f, m_CurrencyHeight, m_CurrencyHeightCurve.Evaluate(_T))); });
    co_await NextFrame();
    // Puts the pieces at height 0 whatever the curve ends on: a last value of 0.1 with height 2
    // would leave them 0.2 above the ground.
    placeAll(1.f, 0.f);
}

void CurrencySpot::OnCurrencyCollected()
{
    // One piece still lying, not all collected: the spot starts waiting, whatever its state.
    ++m_CollectedCount;
    // With a batch of 6 the wait starts at the fifth collection, and one leftover piece plus four
    // new ones also make five. The test is for equality, so the sixth collection does not restart
    // the timer.
    if (m_CollectedCount == int32_t(m_Currencies.size()) - 1)
    {
        m_State = State::WAITING;
        m_Time = Time::Now();
    }
}
