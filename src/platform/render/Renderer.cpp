/*
 * Turns a list of draw items into a culled and sorted order and passes it to the GL device. Draw
 * runs Prepare first, which leaves the order in m_Order with the matching shaders in m_Shaders and
 * adds to m_Stats, and the device then works from those lists. With no device, culling, sorting
 * and counting still happen but nothing is submitted. BeginFrame belongs before the draws, as it
 * sets the size used for views without a target and clears the statistics.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Log.h"
#include "platform/render/Shader.h"
#include "platform/render/gl/GlDevice.h"

#include <algorithm>

namespace Engine
{
namespace
{
// The six planes of a view-projection (Gribb & Hartmann), normals pointing inside.
void FrustumPlanes(const glm::mat4& _M, glm::vec4 _Planes[6])
{
    // GLM stores columns, so transposing makes t[i] the i-th row. Each plane is the w row plus or
    // minus another row; the plane pair for z assumes OpenGL's clip range of -w to w.
    const glm::mat4 t = glm::transpose(_M);
    _Planes[0] = t[3] + t[0];
    _Planes[1] = t[3] - t[0];
    _Planes[2] = t[3] + t[1];
    _Planes[3] = t[3] - t[1];
    _Planes[4] = t[3] + t[2];
    _Planes[5] = t[3] - t[2];
    // Unit normals make the plane test a distance in world units, which can be compared with a
    // radius.
    for (int i = 0; i < 6; ++i)
        _Planes[i] /= glm::length(glm::vec3(_Planes[i]));
}

// Rejects a sphere only when it lies wholly behind one plane, so one near a corner of the frustum
// may pass though it is out of view.
bool SphereVisible(const glm::vec4 _Planes[6], const glm::vec3& _Centre, float _Radius)
{
    for (int i = 0; i < 6; ++i)
        if (glm::dot(glm::vec3(_Planes[i]), _Centre) + _Planes[i].w < -_Radius)
            return false;
    return true;
}
} // namespace

Renderer::Renderer() = default;

Renderer::Renderer(GlProcLoader _Loader) : m_Device(GlDevice::Create(_Loader)) {}

Renderer::~Renderer() = default;

void Renderer::BeginFrame(const glm::ivec2& _DrawableSize)
{
    m_DrawableSize = _DrawableSize;
    // Cleared here and not in Draw, so the counts add up over all views of a frame.
    m_Stats = {};
    if (m_Device)
        m_Device->BeginFrame(_DrawableSize);
}

void Renderer::Draw(const RenderView& _View, std::span<const DrawItem> _Items,
                    const RenderEnvironment& _Environment)
{
    Prepare(_View, _Items);
    if (m_Device)
        m_Device->Draw(_View, _Items, m_Order, m_Shaders, _Environment, m_Stats);
}

void Renderer::EndFrame()
{
    if (m_Device)
        m_Device->EndFrame();
}

void Renderer::Finish()
{
    if (m_Device)
        m_Device->Finish();
}

// _Shader is meaningful only when this returns true, since it is already set when a later mesh
// check fails.
bool Renderer::IsDrawable(const DrawItem& _Item, const ShaderDesc*& _Shader)
{
    if (!_Item.m_Mesh || !_Item.m_Material)
        return false;
    _Shader = _Item.m_Material->GetShaderDesc();
    if (!_Shader)
    {
        // The insertion succeeds only for a name not yet in the set, so a bad material does not
        // fill the log every frame.
        if (m_ReportedShaders.insert(_Item.m_Material->GetShader()).second)
            Log::Error("[Renderer] material '" + _Item.m_Material->GetName() + "' uses the unknown shader '" +
                       _Item.m_Material->GetShader() + "'; it is not drawn");
        return false;
    }
    std::string problem;
    if (!_Item.m_Mesh->IsValid(&problem))
    {
        if (m_ReportedMeshes.insert(_Item.m_Mesh->GetId()).second)
            Log::Warning("[Renderer] mesh '" + _Item.m_Mesh->GetName() + "' is not drawn: " + problem);
        return false;
    }
    const auto& subMeshes = _Item.m_Mesh->GetSubMeshes();
    // Prepare later indexes the submesh without a check and relies on this range test.
    return _Item.m_SubMesh >= 0 && size_t(_Item.m_SubMesh) < subMeshes.size() &&
           subMeshes[size_t(_Item.m_SubMesh)].m_Count > 0;
}

CameraView Renderer::Prepare(const RenderView& _View, std::span<const DrawItem> _Items)
{
    glm::vec2 target = _View.m_Target ? glm::vec2(_View.m_Target->GetWidth(), _View.m_Target->GetHeight())
                                      : glm::vec2(m_DrawableSize);
    CameraView camera = _View.m_Camera;
    // The viewport's z and w are fractions of the target: 0.5 by 1 of 1920×1080 gives 960×1080.
    // The minimum of one pixel keeps an empty target or viewport from giving a zero size.
    camera.m_ScreenSize =
        glm::max(target * glm::vec2(_View.m_Viewport.z, _View.m_Viewport.w), glm::vec2(1.f));
    glm::vec4 planes[6];
    FrustumPlanes(camera.GetViewProjection(), planes);
    const glm::vec3 forward = camera.GetForward();

    m_Candidates.clear();
    m_Stats.m_Items += int(_Items.size());
    for (uint32_t i = 0; i < _Items.size(); ++i)
    {
        const DrawItem& item = _Items[i];
        const ShaderDesc* shader = nullptr;
        // The range is tested before the shift, because shifting by a negative or too large count
        // is undefined.
        const bool inMask =
            item.m_Layer >= 0 && item.m_Layer < 32 && (_View.m_CullingMask >> item.m_Layer) & 1u;
        if (!inMask || !IsDrawable(item, shader))
        {
            // Masked-out and undrawable items count as culled, the same as those outside the
            // frustum.
            ++m_Stats.m_Culled;
            continue;
        }
        const Bounds& bounds = item.m_Mesh->GetBounds();
        const glm::vec3 centre = glm::vec3(item.m_World * glm::vec4(bounds.GetCenter(), 1.f));
        // The longest axis scale keeps the sphere around the mesh under uneven scaling: scales 1,
        // 3 and 2 turn a radius of 0.5 into 1.5.
        const float scale =
            std::max({glm::length(glm::vec3(item.m_World[0])), glm::length(glm::vec3(item.m_World[1])),
                      glm::length(glm::vec3(item.m_World[2]))});
        const float radius = glm::length(bounds.GetExtents()) * scale;
        // Particles are drawn wider than their centres: keep a margin.
        if (!SphereVisible(planes, centre, radius + 1.f))
        {
            ++m_Stats.m_Culled;
            continue;
        }
        // Depth is measured along the view direction, not as the distance to the camera, and the
        // index refers to the caller's _Items.
        m_Candidates.push_back({i, shader, glm::dot(centre - camera.m_Position, forward)});
    }

    // Lower queues first; opaque near to far (less overdraw), blended far to near.
    std::stable_sort(m_Candidates.begin(), m_Candidates.end(),
                     [](const Candidate& _A, const Candidate& _B)
                     {
                         if (_A.m_Shader->m_Queue != _B.m_Shader->m_Queue)
                             return _A.m_Shader->m_Queue < _B.m_Shader->m_Queue;
                         // Within a queue opaque items go before blended ones, so that blending
                         // finds them already drawn.
                         if (_A.m_Shader->IsBlended() != _B.m_Shader->IsBlended())
                             return _B.m_Shader->IsBlended();
                         // Both items have the same blending here, so one flag decides for the
                         // pair. Equal depths compare as equal and the stable sort keeps them in
                         // the caller's order, which avoids flicker between frames.
                         return _A.m_Shader->IsBlended() ? _A.m_Depth > _B.m_Depth : _A.m_Depth < _B.m_Depth;
                     });
    // The two lists run in parallel, one entry per draw, and hold only until the next Prepare.
    m_Order.clear();
    m_Shaders.clear();
    for (const Candidate& c : m_Candidates)
    {
        m_Order.push_back(c.m_Index);
        m_Shaders.push_back(c.m_Shader);
        const DrawItem& item = _Items[c.m_Index];
        ++m_Stats.m_DrawCalls;
        m_Stats.m_Triangles += int(item.m_Mesh->GetSubMeshes()[size_t(item.m_SubMesh)].m_Count / 3);
    }
    return camera;
}

} // namespace Engine
