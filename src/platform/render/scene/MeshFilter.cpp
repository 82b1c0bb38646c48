/*
 * Builds the authored parts into a mesh through BuildModel, and trades that shared mesh for a
 * private copy once GetMesh is called.
 */
#include "platform/render/scene/MeshFilter.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"

namespace Engine
{

REGISTER_COMPONENT(MeshFilter);

void MeshFilter::Reflect(Reflector& _R)
{
    m_Single.Reflect(_R);
    _R.Field("m_Parts", m_Parts);
    _R.Field("m_Shapes", m_Shapes);
    std::vector<MeshPart> parts = m_Parts;
    // The top-level primitive becomes part 0, so blend shapes must list its counterpart first.
    if (!m_Single.m_Mesh.empty())
        parts.insert(parts.begin(), m_Single);
    if (parts.empty())
        return;
    std::string error;
    std::shared_ptr<const Mesh> mesh = BuildModel(parts, m_Shapes, &error);
    if (!mesh)
        _R.Fail(error);
    SetMesh(std::move(mesh));
}

void MeshFilter::SetMesh(std::shared_ptr<const Mesh> _Mesh)
{
    m_Mesh = std::move(_Mesh);
    // Without this, GetMesh would keep returning the copy of the previous mesh.
    m_Own.reset();
}

Mesh* MeshFilter::GetMesh()
{
    if (!m_Own && m_Mesh)
    {
        m_Own = std::make_shared<Mesh>(*m_Mesh);
        // Both pointers now name the copy, so edits show in what GetSharedMesh returns.
        m_Mesh = m_Own;
    }
    return m_Own.get();
}

} // namespace Engine
