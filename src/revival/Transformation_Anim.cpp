/*
 * Plays looks through animation: a blend-shape weight on a list of meshes, or a state or trigger
 * on a list of animators. Each Play asks IsImmediate, which picks between the end state at once
 * and the animated route. Only the blend shape runs a sequence of its own; the other two hand the
 * motion to the animators. Absent renderers and animators are skipped.
 */
#include "revival/Transformation_Anim.h"

#include "platform/anim/Animator.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "platform/render/scene/MeshRenderer.h"

using namespace Engine;

REGISTER_COMPONENT(Transformation_BlendShape);
REGISTER_COMPONENT(Transformation_PlayAnimState);
REGISTER_COMPONENT(Transformation_PlayAnimTrigger);

void Transformation_BlendShape::Reflect(Reflector& _R)
{
    Transformation::Reflect(_R);
    _R.Field("m_SMRenderers", m_SMRenderers);
    _R.Field("m_BlendShapeIndex", m_BlendShapeIndex);
    _R.Field("m_HasOldValue", m_HasOldValue);
    _R.Field("m_OldBlendShapeValue", m_OldBlendShapeValue);
    _R.Field("m_BlendShapeValue", m_BlendShapeValue);
    _R.Field("m_Duration", m_Duration);
    _R.Field("m_Curve", m_Curve);
}

std::string Transformation_BlendShape::Validate() const
{
    // A renderer that is absent or draws no mesh passes, since it gives no shape count to check
    // against. With 3 shapes the valid indices are 0 to 2, so 3 is reported.
    for (size_t i = 0; i < m_SMRenderers.size(); ++i)
    {
        const MeshRenderer* renderer = m_SMRenderers[i].Get();
        const Mesh* mesh = renderer ? renderer->GetDrawnMesh() : nullptr;
        if (mesh && (m_BlendShapeIndex < 0 || m_BlendShapeIndex >= mesh->GetBlendShapeCount()))
            return "m_BlendShapeIndex: " + renderer->GetGameObject()->GetPath() + " has " +
                   std::to_string(mesh->GetBlendShapeCount()) + " blend shapes, not a shape " +
                   std::to_string(m_BlendShapeIndex);
    }
    return {};
}

void Transformation_BlendShape::Play(bool _Immediate)
{
    if (!IsImmediate(_Immediate))
    {
        StartSequence(Animate());
        return;
    }
    for (const Ref<MeshRenderer>& renderer : m_SMRenderers)
        if (renderer)
            renderer->SetBlendShapeWeight(m_BlendShapeIndex, m_BlendShapeValue);
}

Sequence Transformation_BlendShape::Animate()
{
    // One start weight per renderer, pushed even for an absent one so that from[i] matches
    // m_SMRenderers[i]. They are read once, before the tween starts to change the weights.
    std::vector<float> from;
    for (const Ref<MeshRenderer>& renderer : m_SMRenderers)
        from.push_back(m_HasOldValue || !renderer ? m_OldBlendShapeValue
                                                  : renderer->GetBlendShapeWeight(m_BlendShapeIndex));
    co_await Tween(m_Duration,
                   [&](float _T)
                   {
                       // The clamp keeps an overshooting curve within the two weights, and at _T 1
                       // the exact target is written wherever the curve ends. From 0.2 to 1.0 with
                       // k 0.5 gives 0.2 + 0.8 * 0.5 = 0.6.
                       const float k = Clamp01(m_Curve.Evaluate(_T));
                       for (size_t i = 0; i < m_SMRenderers.size(); ++i)
                           if (MeshRenderer* renderer = m_SMRenderers[i].Get())
                               renderer->SetBlendShapeWeight(
                                   m_BlendShapeIndex, _T >= 1.f
                                                          ? m_BlendShapeValue
                                                          : from[i] + (m_BlendShapeValue - from[i]) * k);
                   });
}

void Transformation_PlayAnimState::Reflect(Reflector& _R)
{
    Transformation::Reflect(_R);
    _R.Field("m_Animators", m_Animators);
    _R.Field("m_StateName", m_StateName);
}

std::string Transformation_PlayAnimState::Validate() const
{
    return !m_Animators.empty() && m_StateName.empty() ? "m_StateName: the state the animators play"
                                                       : std::string();
}

void Transformation_PlayAnimState::Play(bool _Immediate)
{
    PlayState(m_Animators, m_StateName, IsImmediate(_Immediate));
}

void Transformation_PlayAnimState::PlayState(const std::vector<Ref<Animator>>& _Animators,
                                             const std::string& _StateName, bool _Immediate)
{
    for (const Ref<Animator>& animator : _Animators)
        if (animator)
        {
            // Normalized time 1 is the end of the state and 0 its start. The speed is written in
            // both cases because an earlier immediate play left it at 0, which would keep a later
            // animated one frozen.
            animator->Play(_StateName, 0, _Immediate ? 1.f : 0.f);
            animator->SetSpeed(_Immediate ? 0.f : 1.f);
        }
}

void Transformation_PlayAnimTrigger::Reflect(Reflector& _R)
{
    Transformation::Reflect(_R);
    _R.Field("m_Animators", m_Animators);
    _R.Field("m_TransitionTrigger", m_TransitionTrigger);
    _R.Field("m_EndTrigger", m_EndTrigger);
}

void Transformation_PlayAnimTrigger::Play(bool _Immediate)
{
    const std::string& trigger = IsImmediate(_Immediate) ? m_EndTrigger : m_TransitionTrigger;
    for (const Ref<Animator>& animator : m_Animators)
        if (animator)
            animator->SetTrigger(trigger);
}
