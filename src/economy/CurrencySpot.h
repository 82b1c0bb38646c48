// CurrencySpot: a place outside the oxygen area where a batch of pieces lies in a ring. Once all but
// one piece of the batch are collected, the spot waits; then an asteroid falls on it and scatters a
// new batch. A spot that the oxygen area covers makes no more pieces.
#pragma once

#include "frame/IStateObject.h"
#include "platform/content/Content.h"
#include "platform/core/Curve.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

class Currency;
class CurrencyData;
class IOxygenArea;

class CurrencySpot : public Engine::Component, public IStateObject
{
public:
    enum class State
    {
        NOTHING = 0,
        WAITING = 1,
        GENERATING = 2,
        GENERATED = 3
    };

    // Authored.
    Engine::TemplateRef m_AsteroidPrefab;
    const CurrencyData* m_CurrencyData = nullptr;
    float m_AsteroidDuration = 0.8f;
    float m_CurrencyDuration = 0.6f;
    float m_CurrencyHeight = 2.f;
    Engine::AnimationCurve m_CurrencyHeightCurve;
    glm::vec2 m_RadiusRange{1.f, 2.5f}; // x: nearest, y: farthest distance of a piece
    float m_WaitingDuration = 8.f;
    int32_t m_Count = 6;

    State GetState() const { return m_State; }
    int32_t GetCollectedCount() const { return m_CollectedCount; }
    // The pieces of the current batch, in creation order (absent once destroyed).
    const std::vector<Engine::Ref<Currency>>& GetCurrencies() const { return m_Currencies; }

    // --- IStateObject ----------------------------------------------------------------------------
    const char* GetStateKind() const override { return "CurrencySpot"; }
    void WriteState(nlohmann::json& _Entry) const override;

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool IsInOxygen() const;
    // Places of a new batch: a ring with a random start angle and a random radius per piece.
    std::vector<glm::vec3> ComputePlaces() const;
    void AddPiece(const glm::vec3& _Position);
    void GenerateImmediate();
    Engine::Sequence Generate();
    void OnCurrencyCollected();

    Engine::Ref<IOxygenArea> m_CircleManager;
    State m_State = State::NOTHING;
    std::vector<Engine::Ref<Currency>> m_Currencies;
    double m_Time = 0.0;
    int32_t m_CollectedCount = 0;
    // Every piece the spot ever made counts, also those of earlier batches still lying around.
    std::vector<Engine::Subscription> m_PieceSubscriptions;
};
