/*
 * Swaps models, materials and animator speeds to show how far a machine has come. Awake sets the
 * dead look, Revive repaints it, PlayUnlock trades the broken model for the working one, and
 * SetLevel changes the material and, unless immediate, starts LevelUp. The order of these calls is
 * up to the caller: no state is kept here except the animators' speed.
 */
#include "production/Extractor.h"

#include "platform/anim/Animator.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/render/scene/MaterialAsset.h"
#include "platform/render/scene/MeshRenderer.h"

#include <algorithm>

REGISTER_COMPONENT(Extractor);

using namespace Engine;

namespace
{
const glm::quat c_Identity(1.f, 0.f, 0.f, 0.f);

void SetMaterial(MeshRenderer* _Renderer, const MaterialAsset* _Material)
{
    // Without a renderer or a material the present look stays.
    if (_Renderer && _Material)
        _Renderer->SetSharedMaterial(0, _Material->GetMaterial());
}
} // namespace

void Extractor::Reflect(Reflector& _R)
{
    _R.Field("m_BrokenRenderer", m_BrokenRenderer);
    _R.Field("m_RepairedModel", m_RepairedModel);
    _R.Field("m_RepairedAnimator", m_RepairedAnimator);
    _R.Field("m_CollectAnimators", m_CollectAnimators);
    _R.Field("m_RepairedRenderer", m_RepairedRenderer);
    _R.Field("m_RepairedMaterials", m_RepairedMaterials);
    _R.Field("m_LevelUpFX", m_LevelUpFX);
    _R.Field("m_DeadMat", m_DeadMat);
    _R.Field("m_RevivedMat", m_RevivedMat);
    _R.Field("m_LevelUpSpeedFactor", m_LevelUpSpeedFactor);
    _R.Field("m_LevelUpDuration", m_LevelUpDuration);
    _R.Field("m_SpawnStateName", m_SpawnStateName);
}

std::string Extractor::Validate() const
{
    if (!m_BrokenRenderer || !m_RepairedModel)
        return "m_BrokenRenderer, m_RepairedModel: the broken and the working machine";
    // std::count gives the number of missing materials, so a single gap is refused.
    if (m_RepairedMaterials.empty() ||
        std::count(m_RepairedMaterials.begin(), m_RepairedMaterials.end(), nullptr))
        return "m_RepairedMaterials: a material for every upgrade level";
    if (!(m_LevelUpSpeedFactor >= 0.f) || !(m_LevelUpDuration >= 0.f))
        return "m_LevelUpSpeedFactor, m_LevelUpDuration: at least 0";
    return {};
}

void Extractor::Awake()
{
    SetMaterial(m_BrokenRenderer.Get(), m_DeadMat);
    if (MeshRenderer* broken = m_BrokenRenderer.Get())
        broken->SetEnabled(true);
    if (GameObject* repaired = m_RepairedModel.Get())
        repaired->SetActive(false);
}

void Extractor::Revive(bool)
{
    SetMaterial(m_BrokenRenderer.Get(), m_RevivedMat);
}

void Extractor::PlayUnlock(bool _Immediate)
{
    if (MeshRenderer* broken = m_BrokenRenderer.Get())
        broken->SetEnabled(false);
    if (GameObject* repaired = m_RepairedModel.Get())
        repaired->SetActive(true);
    SetMaterial(m_RepairedRenderer.Get(), m_RepairedMaterials.empty() ? nullptr : m_RepairedMaterials[0]);
    PlayLevelUpFX();
    if (Animator* animator = m_RepairedAnimator.Get(); animator && !m_SpawnStateName.empty())
    {
        // Restored from the save the machine stands in its final pose at once.
        animator->Play(m_SpawnStateName, 0, _Immediate ? 1.f : 0.f);
        // Set in both cases, so an animator frozen by an immediate unlock would run again on a
        // normal one.
        animator->SetSpeed(_Immediate ? 0.f : 1.f);
    }
}

void Extractor::SetLevel(int _Level, bool _Immediate)
{
    // The empty test matters to the clamp, whose upper bound would otherwise be -1, below its
    // lower one. With 3 materials level 5 gives index 2.
    if (!m_RepairedMaterials.empty())
        SetMaterial(m_RepairedRenderer.Get(),
                    m_RepairedMaterials[size_t(std::clamp(_Level, 0, int(m_RepairedMaterials.size()) - 1))]);
    if (_Immediate)
        return;
    PlayLevelUpFX();
    // Ends a level-up still under way; two at once would both be setting the collect speed.
    StopAllSequences();
    StartSequence(LevelUp());
}

Sequence Extractor::LevelUp()
{
    // With factor 3 and a hold of 1 second the speed is above 1 for about 2 seconds in all.
    co_await Ramp(1.f, m_LevelUpSpeedFactor);
    co_await WaitSeconds(m_LevelUpDuration);
    co_await Ramp(m_LevelUpSpeedFactor, 1.f);
}

Sequence Extractor::Ramp(float _From, float _To)
{
    // The wait is the loop's step, so the first speed is set at once. At 0.1 seconds a frame t
    // grows by 0.2, and a ramp from 1 to 3 passes 1.4, then 1.8.
    for (float t = 0.f; t < 1.f; co_await NextFrame())
    {
        t += 2.f * Time::Delta();
        SetCollectSpeed(Lerp(_From, _To, t));
    }
}

void Extractor::SetCollectSpeed(float _Speed)
{
    // Kept apart from the animators, so GetCollectSpeed answers even when none is assigned.
    m_CollectSpeed = _Speed;
    for (const Ref<Animator>& animator : m_CollectAnimators)
        if (animator)
            animator->SetSpeed(_Speed);
}

void Extractor::PlayLevelUpFX()
{
    if (m_LevelUpFX)
        Instantiate(m_LevelUpFX, GetGameObject()->GetPosition(), c_Identity);
}
