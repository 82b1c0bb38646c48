// Currency: one physical piece of a currency type. Free, it spins on the spot over a small base and
// is picked up by touching its trigger; held (passive), it is moved by its holder — the carried
// stack, a zone, a need, a machine; collected, it is gone for good. A savable piece remembers by
// its position that it was collected, so it stays gone when the level is loaded again.
#pragma once

#include "frame/IStateObject.h"
#include "platform/content/Content.h"
#include "platform/core/Curve.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Colliders.h"

#include <functional>

class CurrencyData;
class SaveManager;

class Currency : public Engine::Component, public IStateObject
{
public:
    static constexpr const char* c_CollectSaveKey = "CurrencyCollected";

    // Raised by Collect with the piece itself.
    Engine::Event<Currency*> onCollected;

    // Authored on the piece template.
    Engine::Ref<Engine::GameObject> m_ModelTr;   // the visible model: spins, hidden when gone
    Engine::Ref<Engine::GameObject> m_BaseModel; // shown only while the piece lies free
    Engine::Ref<Engine::Collider> m_Trigger;     // enabled means interactable
    const CurrencyData* m_CurrencyData = nullptr;
    Engine::TemplateRef m_CollectFX;
    bool m_IsSavable = false;
    float m_RotationDuration = 2.f; // seconds per full turn
    float m_MoveDuration = 0.4f;
    float m_MoveHeight = 1.f;
    Engine::AnimationCurve m_HeightCurve;

    // Creates a piece of _Currency from its template; null (and an error logged) when the template
    // has no Currency.
    static Currency* Create(const CurrencyData* _Currency, const glm::vec3& _Position,
                            Engine::GameObject* _Parent = nullptr);

    // Taken into a holder's keeping: no spin, no base, no trigger.
    void SetPassive();
    // The piece's scene object is destroyed after _Seconds unless it is collected first.
    void SetTimeout(float _Seconds);
    void EnableBase(bool _Enabled);
    void SetInteractable(bool _Interactable);
    // Marks it collected, plays the collect effect and raises onCollected; the caller then destroys
    // the piece's scene object.
    virtual void Collect();
    void SetCollected();
    // Flies along an arc to a fixed world position; _OnArrived comes one frame after it gets there.
    void MoveTo(const glm::vec3& _Target, std::function<void(Currency*)> _OnArrived);
    // Destroys the scene object, except for a savable piece, which stays hidden so that goals can
    // still ask whether it was collected.
    void Destroy();
    bool IsCollected() const { return m_IsCollected; }
    bool IsPassive() const { return m_IsPassive; }

    // --- IStateObject: a piece lying in the world ------------------------------------------------
    const char* GetStateKind() const override { return "Currency"; }
    void WriteState(nlohmann::json& _Entry) const override;
    bool IsListedInState() const override { return !m_IsPassive && !m_IsCollected; }

    void Reflect(Engine::Reflector& _R) override;
    std::string Validate() const override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Engine::Sequence Move(glm::vec3 _Target, std::function<void(Currency*)> _OnArrived);
    void SetModelRotation(const glm::quat& _Rotation);

    Engine::Ref<SaveManager> m_SaveManager;
    bool m_IsPassive = false;
    bool m_IsCollected = false;
    glm::quat m_StartLocalRot{1.f, 0.f, 0.f, 0.f};
    float m_RotAngle = 0.f; // degrees
    bool m_HasTimeout = false;
    float m_Timeout = 0.f;
};
