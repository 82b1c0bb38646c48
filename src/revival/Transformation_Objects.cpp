/*
 * Shows, hides, replaces or scales world objects as part of a look. Enabling and disabling happen
 * at once whatever Play is asked; the model swap also switches its objects at once, and passes the
 * immediate choice on to the new model's animators. Only the scale can run a tween of its own.
 * Absent objects are skipped.
 */
#include "revival/Transformation_Objects.h"

#include "revival/Transformation_Anim.h"

#include "platform/anim/Animator.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"

using namespace Engine;

REGISTER_COMPONENT(Transformation_DisableObjects);
REGISTER_COMPONENT(Transformation_EnableObjects);
REGISTER_COMPONENT(Transformation_SwapModel);
REGISTER_COMPONENT(Transformation_Scale);

namespace
{
void SetAllActive(const std::vector<Ref<GameObject>>& _Objects, bool _Active)
{
    for (const Ref<GameObject>& object : _Objects)
        if (object)
            object->SetActive(_Active);
}
} // namespace

void Transformation_DisableObjects::Reflect(Reflector& _R)
{
    Transformation::Reflect(_R);
    _R.Field("m_Objects", m_Objects);
}

void Transformation_DisableObjects::Play(bool)
{
    SetAllActive(m_Objects, false);
}

void Transformation_EnableObjects::Reflect(Reflector& _R)
{
    Transformation::Reflect(_R);
    _R.Field("m_NewObjects", m_NewObjects);
}

void Transformation_EnableObjects::Play(bool)
{
    SetAllActive(m_NewObjects, true);
}

void Transformation_SwapModel::Reflect(Reflector& _R)
{
    Transformation::Reflect(_R);
    _R.Field("m_OldModel", m_OldModel);
    _R.Field("m_NewModel", m_NewModel);
    _R.Field("m_NewModelAnims", m_NewModelAnims);
    _R.Field("m_NewModelStateName", m_NewModelStateName);
    _R.Field("m_KeepOld", m_KeepOld);
}

std::string Transformation_SwapModel::Validate() const
{
    if (!m_NewModel)
        return "m_NewModel: a swap needs the model it shows";
    if (!m_NewModelAnims.empty() && m_NewModelStateName.empty())
        return "m_NewModelStateName: the new model's animators need the state they play";
    return {};
}

void Transformation_SwapModel::Awake()
{
    // The new model starts hidden, however the scene has it, until Play shows it.
    if (m_NewModel)
        m_NewModel->SetActive(false);
}

void Transformation_SwapModel::Play(bool _Immediate)
{
    // m_KeepOld is written as the active flag, so true also turns on an old model that was off.
    if (m_OldModel)
        m_OldModel->SetActive(m_KeepOld);
    if (m_NewModel)
        m_NewModel->SetActive(true);
    // Runs after the new model is switched on. With no animators listed it does nothing, which is
    // why Validate then accepts an empty state name.
    Transformation_PlayAnimState::PlayState(m_NewModelAnims, m_NewModelStateName, IsImmediate(_Immediate));
}

void Transformation_Scale::Reflect(Reflector& _R)
{
    Transformation::Reflect(_R);
    _R.Field("m_Transforms", m_Transforms);
    _R.Field("m_HasOld", m_HasOld);
    _R.Field("m_OldScale", m_OldScale);
    _R.Field("m_ToScale", m_ToScale);
    _R.Field("m_Duration", m_Duration);
    _R.Field("m_Curve", m_Curve);
    _R.Field("m_DisableAtEnd", m_DisableAtEnd);
}

void Transformation_Scale::Play(bool _Immediate)
{
    if (!IsImmediate(_Immediate))
    {
        StartSequence(Animate());
        return;
    }
    for (const Ref<GameObject>& object : m_Transforms)
        if (object)
            object->SetLocalScale(m_ToScale);
}

Sequence Transformation_Scale::Animate()
{
    // Start scales by position in m_Transforms, with m_OldScale filling in for an absent object so
    // the indices still match.
    std::vector<glm::vec3> from;
    for (const Ref<GameObject>& object : m_Transforms)
        from.push_back(m_HasOld || !object ? m_OldScale : object->GetLocalScale());
    co_await Tween(m_Duration,
                   [&](float _T)
                   {
                       // With k 0.5, a scale going from 1 to 3 stands at 2. The clamp stops an
                       // overshooting curve from passing the target, and _T 1 sets it exactly.
                       const float k = Clamp01(m_Curve.Evaluate(_T));
                       for (size_t i = 0; i < m_Transforms.size(); ++i)
                           if (GameObject* object = m_Transforms[i].Get())
                               object->SetLocalScale(_T >= 1.f ? m_ToScale
                                                               : from[i] + (m_ToScale - from[i]) * k);
                   });
    // Comes after the tween has run out, so the objects stay active while they change size.
    if (m_DisableAtEnd)
        SetAllActive(m_Transforms, false);
}
