/*
 * Spins a free piece, flies it along an arc for a holder, and ends it by collection or timeout.
 * Update does the spin and the countdown, and both stop once SetPassive has run. SetCollected
 * holds the shared end of a pickup, and Collect adds the effect and the event to it. A savable
 * piece looks up its saved state in Start, under the key and position that SetCollected writes to,
 * and Destroy only hides it.
 */
#include "economy/Currency.h"

#include "economy/CurrencyData.h"
#include "frame/SaveManager.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <nlohmann/json.hpp>

#include <cmath>

using namespace Engine;

REGISTER_COMPONENT(Currency);

namespace
{
const glm::vec3 c_Up(0.f, 1.f, 0.f);
const glm::quat c_Identity(1.f, 0.f, 0.f, 0.f);
} // namespace

void Currency::WriteState(nlohmann::json& _Entry) const
{
    _Entry["currency"] = m_CurrencyData ? nlohmann::json(m_CurrencyData->m_SaveKey) : nlohmann::json(nullptr);
}

void Currency::Reflect(Reflector& _R)
{
    _R.Field("m_ModelTr", m_ModelTr);
    _R.Field("m_BaseModel", m_BaseModel);
    _R.Field("m_Trigger", m_Trigger);
    _R.Field("m_CurrencyData", m_CurrencyData);
    _R.Field("m_CollectFX", m_CollectFX);
    _R.Field("m_IsSavable", m_IsSavable);
    _R.Field("m_RotationDuration", m_RotationDuration);
    _R.Field("m_MoveDuration", m_MoveDuration);
    _R.Field("m_MoveHeight", m_MoveHeight);
    _R.Field("m_HeightCurve", m_HeightCurve);
}

std::string Currency::Validate() const
{
    if (!m_CurrencyData)
        return "m_CurrencyData: a piece needs its currency";
    return {};
}

Currency* Currency::Create(const CurrencyData* _Currency, const glm::vec3& _Position, GameObject* _Parent)
{
    GameObject* object = Instantiate(_Currency->m_Prefab, _Position, c_Identity, _Parent);
    Currency* piece = object->GetComponent<Currency>();
    if (!piece)
    {
        Log::Error("CurrencyData " + _Currency->GetPath() + ": the piece template " +
                   _Currency->m_Prefab.GetPath() + " has no Currency component");
        Engine::Destroy(object);
    }
    return piece;
}

void Currency::Awake()
{
    m_SaveManager = SaveManager::Instance();
    if (GameObject* model = m_ModelTr.Get())
        m_StartLocalRot = model->GetLocalRotation();
}

void Currency::Start()
{
    if (!m_IsSavable || m_IsPassive)
        return;
    SaveManager* save = m_SaveManager.Get();
    if (save && save->GetObjectState(c_CollectSaveKey, GetGameObject()->GetPosition()) == 1)
    {
        // Nothing is saved or raised again here. m_IsSavable is true at this point, so Destroy
        // only hides the piece.
        m_IsCollected = true;
        Destroy();
    }
}

void Currency::Update()
{
    if (m_IsPassive)
        return;
    float delta = Time::Delta();
    // A duration of 0 or less means no spin and keeps the division valid. At 2 seconds per turn, a
    // frame of 0.05 s adds 9 degrees.
    if (m_RotationDuration > 0.f)
    {
        // Wrapped: the angle of a piece lying for hours keeps its precision.
        m_RotAngle = std::fmod(m_RotAngle + delta / m_RotationDuration * 360.f, 360.f);
        // The turn is multiplied from the left, so a model authored with a tilt spins about its
        // parent's up axis and keeps that tilt.
        SetModelRotation(glm::angleAxis(glm::radians(m_RotAngle), c_Up) * m_StartLocalRot);
    }
    if (m_HasTimeout)
    {
        m_Timeout -= delta;
        if (m_Timeout <= 0.f)
        {
            m_HasTimeout = false;
            // Removes the object even if the piece is savable, unlike Destroy().
            Engine::Destroy(GetGameObject());
        }
    }
}

void Currency::SetPassive()
{
    m_IsPassive = true;
    EnableBase(false);
    SetInteractable(false);
    // Drops both the spin and the authored rotation, so held pieces line up with their parent.
    SetModelRotation(c_Identity);
}

void Currency::SetTimeout(float _Seconds)
{
    m_HasTimeout = true;
    m_Timeout = _Seconds;
}

void Currency::EnableBase(bool _Enabled)
{
    if (GameObject* base = m_BaseModel.Get())
        base->SetActive(_Enabled);
}

void Currency::SetInteractable(bool _Interactable)
{
    if (Collider* trigger = m_Trigger.Get())
        trigger->SetEnabled(_Interactable);
}

void Currency::Collect()
{
    // Comes first so that listeners of onCollected already find IsCollected true; the event comes
    // last because a listener may destroy the piece.
    SetCollected();
    if (m_CollectFX)
        Instantiate(m_CollectFX, GetGameObject()->GetPosition(), c_Identity);
    onCollected.Invoke(this);
}

void Currency::SetCollected()
{
    m_IsCollected = true;
    m_HasTimeout = false;
    if (SaveManager* save = m_SaveManager.Get(); save && m_IsSavable)
        save->SetObjectState(c_CollectSaveKey, GetGameObject()->GetPosition(), 1);
    EnableBase(false);
    SetInteractable(false);
    // Ends a MoveTo still in flight, so its _OnArrived is not called afterwards.
    StopAllSequences();
    SetModelRotation(c_Identity);
}

void Currency::MoveTo(const glm::vec3& _Target, std::function<void(Currency*)> _OnArrived)
{
    StartSequence(Move(_Target, std::move(_OnArrived)));
}

// Both parameters are taken by value because the sequence outlives the MoveTo call that passed
// them.
Sequence Currency::Move(glm::vec3 _Target, std::function<void(Currency*)> _OnArrived)
{
    glm::vec3 from = GetGameObject()->GetPosition();
    co_await Tween(m_MoveDuration,
                   [&](float _T)
                   {
                       // The curve lifts the piece above the straight line: with height 1 and a
                       // curve value of 0.5 it is half a unit up. The curve must end at 0 for the
                       // piece to land on _Target.
                       GetGameObject()->SetPosition(glm::mix(from, _Target, _T) +
                                                    c_Up * (m_MoveHeight * m_HeightCurve.Evaluate(_T)));
                   });
    // The piece sits on the target for one frame before the holder hears of it.
    co_await NextFrame();
    if (_OnArrived)
        _OnArrived(this);
}

void Currency::Destroy()
{
    if (!m_IsSavable)
    {
        Engine::Destroy(GetGameObject());
        return;
    }
    StopAllSequences();
    if (GameObject* model = m_ModelTr.Get())
        model->SetActive(false);
    EnableBase(false);
    SetInteractable(false);
}

void Currency::SetModelRotation(const glm::quat& _Rotation)
{
    if (GameObject* model = m_ModelTr.Get())
        model->SetLocalRotation(_Rotation);
}
