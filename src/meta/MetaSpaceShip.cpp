/*
 * Flies a ship once between two points and then destroys it. Play saves the ship's scale and
 * starts Flight, which tweens position, direction and scale, then sets the exact end pose. On
 * arrival it runs the callback, the landing effect and the destination's pulse, in that order. A
 * ship object therefore serves one flight.
 */
#include "meta/MetaSpaceShip.h"

#include "meta/MetaPlanet.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

using namespace Engine;

REGISTER_COMPONENT(MetaSpaceShip);

namespace
{
// Falls back to the identity rotation for a zero vector. Blending opposite directions can produce
// one: halfway between (1, 0, 0) and (-1, 0, 0) is (0, 0, 0).
glm::quat LookAlong(const glm::vec3& _Dir)
{
    return glm::length(_Dir) > 0.f ? LookRotation(glm::normalize(_Dir)) : glm::quat(1.f, 0.f, 0.f, 0.f);
}
} // namespace

void MetaSpaceShip::Reflect(Reflector& _R)
{
    _R.Field("m_Duration", m_Duration);
    _R.Field("m_MoveCurve", m_MoveCurve);
    _R.Field("m_RotationCurve", m_RotationCurve);
    _R.Field("m_ScaleCurve", m_ScaleCurve);
    _R.Field("m_LandingFX", m_LandingFX);
}

std::string MetaSpaceShip::Validate() const
{
    // NaN fails this comparison and is refused as well.
    return m_Duration >= 0.f ? std::string() : "m_Duration: seconds of flight, at least 0";
}

void MetaSpaceShip::Play(MetaPlanet* _TargetPlanet, const glm::vec3& _FromPos, const glm::vec3& _ToPos,
                         const glm::vec3& _FromDir, const glm::vec3& _ToDir, std::function<void()> _OnEnded)
{
    // Read before Flight shrinks the ship, because the flight's scales are all multiples of this
    // one.
    m_StartScale = GetGameObject()->GetLocalScale();
    StartSequence(Flight(_TargetPlanet, _FromPos, _ToPos, _FromDir, _ToDir, std::move(_OnEnded)));
}

// The parameters are values, and the planet a Ref, because the coroutine outlives the references
// passed to Play. The planet is resolved only on arrival and may be gone by then.
Sequence MetaSpaceShip::Flight(Ref<MetaPlanet> _TargetPlanet, glm::vec3 _FromPos, glm::vec3 _ToPos,
                               glm::vec3 _FromDir, glm::vec3 _ToDir, std::function<void()> _OnEnded)
{
    GameObject* self = GetGameObject();
    self->SetLocalScale(m_StartScale * c_MinScale);
    self->SetRotation(LookAlong(_ToPos - _FromPos));
    co_await Tween(m_Duration,
                   [&](float _T)
                   {
                       if (_T >= 1.f)
                           return; // the arrival below sets the end values
                       // Progress is clamped, so a curve that overshoots cannot carry the ship
                       // beyond either end; the scale curve below is used unclamped.
                       self->SetPosition(glm::mix(_FromPos, _ToPos, Clamp01(m_MoveCurve.Evaluate(_T))));
                       self->SetRotation(
                           LookAlong(glm::mix(_FromDir, _ToDir, Clamp01(m_RotationCurve.Evaluate(_T)))));
                       self->SetLocalScale(m_StartScale * Lerp(c_MinScale, 1.f, m_ScaleCurve.Evaluate(_T)));
                   });
    // Set outside the tween, so the ship ends exactly on _ToPos however the last step fell.
    self->SetPositionAndRotation(_ToPos, LookAlong(_ToDir));
    self->SetLocalScale(m_StartScale * c_MinScale);
    if (_OnEnded)
        _OnEnded();
    if (m_LandingFX)
        Instantiate(m_LandingFX, _ToPos, glm::quat(1.f, 0.f, 0.f, 0.f));
    if (MetaPlanet* target = _TargetPlanet.Get())
        target->PlayPulse();
    // Comes last because the steps above still use this component's fields.
    Destroy(self);
}
