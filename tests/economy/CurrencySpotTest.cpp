#include "economy/EconomyFixture.h"

#include "economy/CurrencySpot.h"
#include "oxygen/Circle.h"
#include "oxygen/CircleManager.h"
#include "platform/core/Math.h"

#include <cmath>

using namespace Engine;

namespace
{
constexpr float c_Dt = 0.125f; // exact in binary, so times and progress add up exactly

// Angle around the vertical axis, 0 along +z and 90 along +x, between -180 and 180.
float HeadingDegrees(const glm::vec3& _Offset)
{
    return glm::degrees(std::atan2(_Offset.x, _Offset.z));
}
} // namespace

// Launches a spot with known timings and checks the ring its pieces form. A test may launch
// several times, and each launch replaces the spot pointer.
class CurrencySpotTest : public EconomyTest
{
protected:
    CurrencySpot* m_Spot = nullptr;
    FakeOxygen* m_Oxygen = nullptr;
    const glm::vec3 c_Where{10.f, 0.f, 0.f};

    // The oxygen is a stand-in, or with _RealCircle the game's circle registry holding one circle.
    void LaunchSpot(int _Count, bool _InOxygen = false, float _RealCircle = -1.f)
    {
        Launch(
            [&]
            {
                if (_RealCircle >= 0.f)
                    AddRealCircle(_RealCircle);
                else
                    m_Oxygen = Add<FakeOxygen>("CircleManager");
                if (_InOxygen)
                    m_Oxygen->m_Circles.push_back({c_Where + glm::vec3(3, 0, 0), 4.f});
                GameObject* object = Create("Spot");
                object->SetPosition(c_Where);
                m_Spot = object->AddComponent<CurrencySpot>();
                m_Spot->m_CurrencyData = Stone();
                m_Spot->m_AsteroidPrefab = Template("FX/Asteroid");
                // In frames of c_Dt the fall takes 4, the flight of the pieces 2 and the wait 8.
                m_Spot->m_AsteroidDuration = 0.5f;
                m_Spot->m_CurrencyDuration = 0.25f;
                m_Spot->m_CurrencyHeight = 2.f;
                // A constant curve holds pieces at the full height of 2 during their flight, which
                // makes the halfway position easy to predict.
                m_Spot->m_CurrencyHeightCurve = AnimationCurve::Constant(1.f);
                m_Spot->m_RadiusRange = {1.f, 3.f};
                m_Spot->m_WaitingDuration = 1.f;
                m_Spot->m_Count = _Count;
            });
        // The first frame is where the spot decides between making its batch and staying empty.
        Step(1, c_Dt);
    }
    void AddRealCircle(float _Radius)
    {
        Add<CircleManager>("CircleManager");
        GameObject* bubble = Create("Bubble");
        // At 3 units from the spot, a radius of 1 leaves the spot outside and a radius of 4 covers
        // it.
        bubble->SetPosition(c_Where + glm::vec3(3, 0, 0));
        m_Circle = bubble->AddComponent<Circle>();
        m_Circle->Init(false, false);
        m_Circle->SetRadius(_Radius);
    }
    Circle* m_Circle = nullptr;
    // A collected piece keeps its index until the next batch, so tests can collect 0 and then 1.
    // An index beyond the batch throws.
    Currency* Piece(size_t _Index) const { return m_Spot->GetCurrencies().at(_Index).Get(); }
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    void ExpectRing(size_t _Count) const
    {
        ASSERT_EQ(m_Spot->GetCurrencies().size(), _Count);
        for (size_t i = 0; i < _Count; ++i)
        {
            ASSERT_NE(Piece(i), nullptr);
            glm::vec3 offset = Piece(i)->GetGameObject()->GetPosition() - c_Where;
            EXPECT_EQ(Piece(i)->GetGameObject()->GetParent(), m_Spot->GetGameObject());
            EXPECT_NEAR(offset.y, 0.f, 1e-5f);
            float distance = glm::length(offset);
            EXPECT_GE(distance, 1.f - 1e-4f);
            EXPECT_LE(distance, 3.f + 1e-4f);
            // Evenly spread: each piece turned 360 / count further than the one before.
            if (i > 0)
            {
                glm::vec3 previous = Piece(i - 1)->GetGameObject()->GetPosition() - c_Where;
                // Headings jump from 180 to -180, so the difference may be negative; adding 720
                // keeps it positive for fmod. With five pieces, going from 118 to -170 gives -288
                // + 720 = 432, and so a turn of 72.
                float turn = std::fmod(HeadingDegrees(offset) - HeadingDegrees(previous) + 720.f, 360.f);
                EXPECT_NEAR(turn, 360.f / float(_Count), 0.01f);
            }
        }
    }
};

TEST_F(CurrencySpotTest, FirstBatchLiesInAnEvenRingOutsideTheOxygen)
{
    // A count of 0 still ends in GENERATED, with an empty list. That differs from a spot inside
    // oxygen, which stays in NOTHING.
    for (int count : {0, 1, 5})
    {
        LaunchSpot(count);
        EXPECT_EQ(m_Spot->GetState(), CurrencySpot::State::GENERATED);
        ExpectRing(size_t(count));
    }
    LaunchSpot(5, true);
    EXPECT_EQ(m_Spot->GetState(), CurrencySpot::State::NOTHING);
    EXPECT_TRUE(m_Spot->GetCurrencies().empty());
}

TEST_F(CurrencySpotTest, WaitsOnceOnePieceIsLeftThenAnAsteroidBringsTheNextBatch)
{
    LaunchSpot(3);
    // Held by its own reference, since the spot's list is replaced by the next batch.
    Ref<Currency> leftover = Piece(2);
    Piece(0)->Collect();
    EXPECT_EQ(m_Spot->GetState(), CurrencySpot::State::GENERATED);
    Piece(1)->Collect();
    EXPECT_EQ(m_Spot->GetState(), CurrencySpot::State::WAITING);

    Step(8, c_Dt); // exactly the waiting time: not yet
    EXPECT_EQ(m_Spot->GetState(), CurrencySpot::State::WAITING);
    // The frame that ends the wait also moves the asteroid by 0.125 / 0.5 of its way, so its
    // height is already 20 * 0.75 = 15.
    Step(1, c_Dt);
    EXPECT_EQ(m_Spot->GetState(), CurrencySpot::State::GENERATING);
    GameObject* asteroid = m_Spot->GetGameObject()->FindChild("Asteroid");
    ASSERT_NE(asteroid, nullptr);
    EXPECT_NEAR(asteroid->GetPosition().y, 15.f, 1e-4f); // a quarter of the 20 units of its fall
    glm::vec3 fall = glm::normalize(c_Where - asteroid->GetPosition());
    EXPECT_NEAR(glm::dot(asteroid->Forward(), fall), 1.f, 1e-4f);

    // Three more frames complete the fall, yet the state changes only in the frame after it.
    Step(3, c_Dt);
    EXPECT_NEAR(glm::distance(asteroid->GetPosition(), c_Where), 0.f, 1e-4f);
    EXPECT_EQ(m_Spot->GetState(), CurrencySpot::State::GENERATING);

    // Landed: a new batch rises from the spot towards its places.
    Step(1, c_Dt);
    EXPECT_EQ(CountObjects("Asteroid"), 0);
    EXPECT_EQ(m_Spot->GetState(), CurrencySpot::State::GENERATED);
    EXPECT_EQ(m_Spot->GetCollectedCount(), 0);
    ASSERT_EQ(m_Spot->GetCurrencies().size(), 3u);
    // The landing frame already carries the new pieces 0.125 / 0.25 = half of their flight.
    std::vector<glm::vec3> halfway;
    for (size_t i = 0; i < 3; ++i)
        halfway.push_back(Piece(i)->GetGameObject()->GetPosition());
    Step(2, c_Dt);
    ExpectRing(3);
    for (size_t i = 0; i < 3; ++i)
    {
        glm::vec3 place = Piece(i)->GetGameObject()->GetPosition();
        // Half the way from the spot to the final place, raised by the full height of 2. The
        // places are known only after landing, which is why the halfway points were stored.
        glm::vec3 expected = c_Where + 0.5f * (place - c_Where) + glm::vec3(0, 2, 0);
        EXPECT_NEAR(glm::distance(halfway[i], expected), 0.f, 1e-4f);
    }

    // The forgotten piece of the first batch still lies there and counts for the new one.
    ASSERT_TRUE(leftover);
    leftover->Collect();
    EXPECT_EQ(m_Spot->GetCollectedCount(), 1);
    // The leftover and this piece make two of three collected, so the spot waits although two
    // pieces of the new batch still lie there.
    Piece(0)->Collect();
    EXPECT_EQ(m_Spot->GetState(), CurrencySpot::State::WAITING);
}

TEST_F(CurrencySpotTest, ABatchOfOneNeverWaits)
{
    LaunchSpot(1);
    // The count goes straight from 0 to 1 of 1, so no collection ever leaves exactly one piece,
    // and the wait doesn't start.
    Piece(0)->Collect();
    Piece(0)->Destroy();
    // Five seconds, well beyond the 1.5 s that a wait and a fall would take.
    Step(40, c_Dt);
    EXPECT_EQ(m_Spot->GetState(), CurrencySpot::State::GENERATED);
    EXPECT_EQ(m_Spot->GetCollectedCount(), 1);
    EXPECT_EQ(CountObjects("Asteroid") + CountObjects("Stone"), 0);
}

TEST_F(CurrencySpotTest, OxygenReachingAWaitingSpotStopsItForGood)
{
    LaunchSpot(3);
    Piece(0)->Collect();
    Piece(1)->Collect();
    // Added after the wait has begun, so the spot has to ask about oxygen again and not rely on
    // its answer at launch.
    m_Oxygen->m_Circles.push_back({c_Where, 0.5f});
    Step(9, c_Dt);
    EXPECT_EQ(m_Spot->GetState(), CurrencySpot::State::NOTHING);
    // Taking the oxygen away doesn't revive the spot, even after another five seconds.
    m_Oxygen->m_Circles.clear();
    Step(40, c_Dt);
    EXPECT_EQ(m_Spot->GetState(), CurrencySpot::State::NOTHING);
    EXPECT_EQ(CountObjects("Asteroid"), 0);
}

TEST_F(CurrencySpotTest, AsksTheRealCircleRegistry)
{
    LaunchSpot(5, false, 4.f);
    EXPECT_EQ(m_Spot->GetState(), CurrencySpot::State::NOTHING) << "a spot inside a circle makes no pieces";
    EXPECT_TRUE(m_Spot->GetCurrencies().empty());

    LaunchSpot(3, false, 1.f);
    ASSERT_EQ(m_Spot->GetState(), CurrencySpot::State::GENERATED);
    Piece(0)->Collect();
    Piece(1)->Collect();
    m_Circle->SetRadius(4.f); // the circle grows over the waiting spot
    Step(9, c_Dt);
    EXPECT_EQ(m_Spot->GetState(), CurrencySpot::State::NOTHING);
}
