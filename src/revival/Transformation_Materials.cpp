/*
 * Changes looks through materials: colours and the cutoff are set or tweened on slot 0, a float
 * parameter is written to a chosen slot, and a swap replaces shared materials. The first three go
 * through GetMaterial and its setters; the swap edits the slot list and writes it back. The cutoff
 * and the parameter also write a start value in Awake, before any Play. For the parameter and the
 * swap, slot counts are checked in Validate and again when applied.
 */
#include "revival/Transformation_Materials.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/render/scene/MaterialAsset.h"
#include "platform/render/scene/MeshRenderer.h"

using namespace Engine;

REGISTER_COMPONENT(Transformation_Color);
REGISTER_COMPONENT(Transformation_ColorCutoff);
REGISTER_COMPONENT(Transformation_ShaderParameter);
REGISTER_COMPONENT(Transformation_SwapMat);

namespace
{
std::string SlotProblem(const MeshRenderer& _Renderer, const std::string& _What)
{
    return "the renderer " + _Renderer.GetGameObject()->GetPath() + " has " +
           std::to_string(_Renderer.GetMaterialCount()) + " material slots, " + _What;
}

// Empty when slot _Slot of every renderer exists.
std::string CheckSlot(const std::vector<Ref<MeshRenderer>>& _Renderers, int _Slot)
{
    // Slots count from 0: with 2 slots, 0 and 1 pass and 2 is reported. Absent renderers pass, and
    // the first bad one ends the search.
    for (const Ref<MeshRenderer>& renderer : _Renderers)
        if (renderer && (_Slot < 0 || _Slot >= renderer->GetMaterialCount()))
            return SlotProblem(*renderer, "not a slot " + std::to_string(_Slot));
    return {};
}
} // namespace

// --- Color -----------------------------------------------------------------------------------

void Transformation_Color::ColorSet::Reflect(Reflector& _R)
{
    _R.Field("m_ColorName", m_ColorName);
    _R.Field("m_ToColor", m_ToColor);
}

void Transformation_Color::Reflect(Reflector& _R)
{
    Transformation::Reflect(_R);
    _R.Field("m_Renderers", m_Renderers);
    _R.Field("m_ColorSets", m_ColorSets);
    _R.Field("m_AnimDuration", m_AnimDuration);
    _R.Field("m_AnimCurve", m_AnimCurve);
}

void Transformation_Color::Play(bool _Immediate)
{
    // Must come before Apply, which reads a recorded start colour even when it is about to write
    // the target itself.
    RecordFromColors();
    if (IsImmediate(_Immediate))
        Apply(1.f);
    else
        StartSequence(Tween(m_AnimDuration, [this](float _T) { Apply(_T); }));
}

void Transformation_Color::RecordFromColors()
{
    // Later plays keep the first recording: by then the materials may already hold the target, and
    // a fade from there would show nothing.
    if (m_HasFromColors)
        return;
    m_HasFromColors = true;
    for (const Ref<MeshRenderer>& ref : m_Renderers)
    {
        Material* material = ref ? ref->GetMaterial(0) : nullptr;
        // An absent renderer or material still adds an entry, white, so that positions in
        // m_FromColors match m_Renderers. Without it, with the second of three missing, the third
        // would read past the end.
        for (ColorSet& set : m_ColorSets)
            set.AddFromColors(material ? material->GetColour(set.m_ColorName) : glm::vec4(1.f));
    }
}

void Transformation_Color::Apply(float _T)
{
    // The clamp keeps colours between start and target, and _T 1 writes the target exactly. A
    // channel going from 0.2 to 0.6 with k 0.25 stands at 0.2 + 0.4 * 0.25 = 0.3.
    const float k = Clamp01(m_AnimCurve.Evaluate(_T));
    for (size_t i = 0; i < m_Renderers.size(); ++i)
    {
        Material* material = m_Renderers[i] ? m_Renderers[i]->GetMaterial(0) : nullptr;
        if (!material)
            continue;
        for (const ColorSet& set : m_ColorSets)
        {
            const glm::vec4 from = set.GetFromColor(i);
            material->SetColour(set.m_ColorName,
                                _T >= 1.f ? set.m_ToColor : from + (set.m_ToColor - from) * k);
        }
    }
}

// --- ColorCutoff -----------------------------------------------------------------------------

void Transformation_ColorCutoff::Reflect(Reflector& _R)
{
    Transformation::Reflect(_R);
    _R.Field("m_Renderers", m_Renderers);
    _R.Field("m_AnimDuration", m_AnimDuration);
    _R.Field("m_AnimCurve", m_AnimCurve);
}

void Transformation_ColorCutoff::Awake()
{
    SetCutoff(0.f);
}

void Transformation_ColorCutoff::Play(bool _Immediate)
{
    // The curve's value is passed on as it is and may leave 0 to 1 on the way; only the last step
    // is forced to 1.
    if (IsImmediate(_Immediate))
        SetCutoff(1.f);
    else
        StartSequence(Tween(m_AnimDuration,
                            [this](float _T) { SetCutoff(_T >= 1.f ? 1.f : m_AnimCurve.Evaluate(_T)); }));
}

void Transformation_ColorCutoff::SetCutoff(float _Value)
{
    for (const Ref<MeshRenderer>& renderer : m_Renderers)
        if (Material* material = renderer ? renderer->GetMaterial(0) : nullptr)
            material->SetFloat(c_CutoffName, _Value);
}

// --- ShaderParameter -------------------------------------------------------------------------

void Transformation_ShaderParameter::Reflect(Reflector& _R)
{
    Transformation::Reflect(_R);
    _R.Field("m_Renderers", m_Renderers);
    _R.Field("m_MaterialIndex", m_MaterialIndex);
    _R.Field("m_ParameterName", m_ParameterName);
    _R.Field("m_OldValue", m_OldValue);
    _R.Field("m_NewValue", m_NewValue);
}

std::string Transformation_ShaderParameter::Validate() const
{
    if (m_ParameterName.empty())
        return "m_ParameterName: the parameter this transformation sets";
    if (std::string problem = CheckSlot(m_Renderers, m_MaterialIndex); !problem.empty())
        return "m_MaterialIndex: " + problem;
    return {};
}

void Transformation_ShaderParameter::SetValue(float _Value)
{
    for (const Ref<MeshRenderer>& renderer : m_Renderers)
    {
        if (!renderer)
            continue;
        // Checked for each renderer before its slot is fetched, so one with too few slots is
        // logged and passed over while the others still get the value.
        if (m_MaterialIndex < 0 || m_MaterialIndex >= renderer->GetMaterialCount())
        {
            Log::Error(Where() + SlotProblem(*renderer, "not a slot " + std::to_string(m_MaterialIndex)) +
                       ": " + m_ParameterName + " left as it is");
            continue;
        }
        if (Material* material = renderer->GetMaterial(m_MaterialIndex))
            material->SetFloat(m_ParameterName, _Value);
    }
}

// --- SwapMat ---------------------------------------------------------------------------------

void Transformation_SwapMat::Reflect(Reflector& _R)
{
    Transformation::Reflect(_R);
    _R.Field("m_Renderers", m_Renderers);
    _R.Field("m_NewMats", m_NewMats);
}

std::string Transformation_SwapMat::Validate() const
{
    // Fewer new materials than slots is fine, as the remaining slots keep theirs. An absent entry
    // still counts towards the size, because its position picks the slot.
    for (const Ref<MeshRenderer>& renderer : m_Renderers)
        if (renderer && int(m_NewMats.size()) > renderer->GetMaterialCount())
            return "m_NewMats: " +
                   SlotProblem(*renderer, "fewer than the " + std::to_string(m_NewMats.size()) +
                                              " materials to swap in");
    return {};
}

void Transformation_SwapMat::Play(bool)
{
    for (const Ref<MeshRenderer>& renderer : m_Renderers)
    {
        if (!renderer)
            continue;
        if (int(m_NewMats.size()) > renderer->GetMaterialCount())
        {
            Log::Error(Where() + SlotProblem(*renderer, "fewer than the " + std::to_string(m_NewMats.size()) +
                                                            " materials to swap in: nothing swapped"));
            continue;
        }
        // Edits a copy of the slot list and hands it back whole. With slots A, B, C and new
        // materials null, X, the result is A, X, C. The size check above keeps slots[j] inside the
        // list.
        std::vector<std::shared_ptr<Material>> slots = renderer->GetSharedMaterials();
        for (size_t j = 0; j < m_NewMats.size(); ++j)
            if (m_NewMats[j])
                slots[j] = m_NewMats[j]->GetMaterial();
        renderer->SetSharedMaterials(std::move(slots));
    }
}
