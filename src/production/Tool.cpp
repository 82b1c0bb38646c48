/*
 * Keeps the grinder and the playing flag that derived tools build on, and swaps authored material
 * slots between two looks. Play and Stop bracket the use of the tool, and OnDestroy stops one that
 * is still playing. Validate sets the slot rules that SetGolden relies on, and SetGolden checks
 * them again at run time, skipping an entry that no longer fits.
 */
#include "production/Tool.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/render/scene/MaterialAsset.h"
#include "platform/render/scene/MeshRenderer.h"

using namespace Engine;

REGISTER_COMPONENT(Tool);

void Tool::ToolRenderer::Reflect(Reflector& _R)
{
    _R.Field("m_Renderer", m_Renderer);
    _R.Field("m_MatIndex", m_MatIndex);
    _R.Field("m_NormalMat", m_NormalMat);
    _R.Field("m_GoldenMat", m_GoldenMat);
}

void Tool::Reflect(Reflector& _R)
{
    _R.Field("m_PlayerStateName", m_PlayerStateName);
    _R.Field("m_GrindFrequency", m_GrindFrequency);
    _R.Field("m_Renderers", m_Renderers);
}

// Returns the first problem found, or an empty string when the tool is usable. The negated
// comparison also rejects NaN.
std::string Tool::Validate() const
{
    // A period of zero would land every hit of the swing in one frame, for ever.
    if (!(m_GrindFrequency > 0.f))
        return "m_GrindFrequency: the time between two hits must be above 0";
    for (size_t i = 0; i < m_Renderers.size(); ++i)
    {
        const ToolRenderer& entry = m_Renderers[i];
        const std::string where = "m_Renderers[" + std::to_string(i) + "]";
        if (!entry.m_Renderer)
            return where + ".m_Renderer: the renderer that turns golden";
        if (!entry.m_NormalMat || !entry.m_GoldenMat)
            return where + ": both m_NormalMat and m_GoldenMat are needed";
        // Asks the renderer for its slot count, so the null check above has to come first.
        if (entry.m_MatIndex < 0 || entry.m_MatIndex >= entry.m_Renderer->GetMaterialCount())
            return where + ".m_MatIndex: " + std::to_string(entry.m_MatIndex) +
                   " is not a material slot of " + entry.m_Renderer->GetGameObject()->GetPath() +
                   " (it has " + std::to_string(entry.m_Renderer->GetMaterialCount()) + ")";
    }
    return {};
}

void Tool::Play(IGrinder* _Grinder)
{
    m_Grinder = _Grinder;
    m_IsPlaying = true;
}

// Clears only the flag: m_Grinder keeps its value, so GetGrinder can still return the last grinder
// after a stop.
void Tool::Stop()
{
    m_IsPlaying = false;
}

void Tool::SetGolden(bool _Golden)
{
    for (const ToolRenderer& entry : m_Renderers)
    {
        MeshRenderer* renderer = entry.m_Renderer.Get();
        const MaterialAsset* material = _Golden ? entry.m_GoldenMat : entry.m_NormalMat;
        if (!renderer || !material || entry.m_MatIndex < 0 ||
            entry.m_MatIndex >= renderer->GetMaterialCount())
            continue;
        // The whole slot list is read, changed at one index and set back, so the renderer's other
        // slots keep their materials.
        std::vector<std::shared_ptr<Material>> slots = renderer->GetSharedMaterials();
        slots[size_t(entry.m_MatIndex)] = material->GetMaterial();
        renderer->SetSharedMaterials(std::move(slots));
    }
}

void Tool::OnDestroy()
{
    // Stop is virtual, so a derived tool also ends its own running work here.
    if (m_IsPlaying)
        Stop();
}
