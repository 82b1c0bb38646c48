/*
 * Stores shader parameters in a flat list searched by id, with one entry per name. The setters
 * pass through Slot, which finds or adds the entry and moves the version on; those taking floats
 * ask Accept first, so a refused value changes nothing. The value getters go through Lookup, which
 * tries the material's own list and then the defaults of the shader. That shader is found by name
 * and remembered until the name or the library's version changes.
 */
#include "platform/render/Material.h"

#include "platform/core/Log.h"
#include "platform/render/Shader.h"

#include <atomic>
#include <cmath>

namespace Engine
{
namespace
{
// Atomic, so materials made on different threads still get different ids.
uint64_t NextMaterialId()
{
    static std::atomic<uint64_t> next{1};
    return next++;
}
} // namespace

Material::Material(std::string _Shader) : m_Id(NextMaterialId()), m_Shader(std::move(_Shader)) {}

// The version starts again at 1 and the shader is looked up afresh; the new id tells the copy
// apart. Declaring this copy leaves the class without a move, so moving a material also makes a
// new one with its own id.
Material::Material(const Material& _Other)
    : m_Id(NextMaterialId()), m_Name(_Other.m_Name), m_Shader(_Other.m_Shader), m_Params(_Other.m_Params)
{
}

Material& Material::operator=(const Material& _Other)
{
    if (this != &_Other)
    {
        m_Name = _Other.m_Name;
        m_Shader = _Other.m_Shader;
        m_Params = _Other.m_Params;
        // The remembered shader belongs to the old name; 0 marks it as not looked up. The id
        // stays, so the version is what shows the new content.
        m_ShaderDescLibrary = 0;
        ++m_Version;
    }
    return *this;
}

void Material::SetShader(std::string _Shader)
{
    m_Shader = std::move(_Shader);
    m_ShaderDescLibrary = 0;
    ++m_Version;
}

const ShaderDesc* Material::GetShaderDesc() const
{
    // A null result is remembered too: a missing shader is not searched for again until the
    // library changes.
    if (m_ShaderDescLibrary != ShaderLibrary::GetVersion())
    {
        m_ShaderDesc = ShaderLibrary::Find(m_Shader);
        m_ShaderDescLibrary = ShaderLibrary::GetVersion();
    }
    return m_ShaderDesc;
}

bool Material::Accept(std::string_view _Name, std::span<const float> _Values) const
{
    // One bad element refuses the whole array. An empty array passes.
    for (float v : _Values)
        if (!std::isfinite(v))
        {
            Log::Warning("[Material] '" + m_Name + "': parameter '" + std::string(_Name) +
                         "' is not a finite number; ignored");
            return false;
        }
    return true;
}

// Counts as a change even when the caller then writes the same value. The reference points into
// m_Params, so it must be used before another Slot call, which may move the list.
MaterialParam& Material::Slot(std::string_view _Name, ParamType _Type)
{
    ++m_Version;
    int id = ShaderParamId(_Name);
    for (MaterialParam& p : m_Params)
        if (p.m_Id == id)
        {
            // Setting a name again as another type retypes its entry and adds no second one.
            p.m_Type = _Type;
            return p;
        }
    MaterialParam& p = m_Params.emplace_back();
    p.m_Id = id;
    p.m_Type = _Type;
    return p;
}

void Material::SetFloat(std::string_view _Name, float _Value)
{
    if (Accept(_Name, {&_Value, 1}))
        Slot(_Name, ParamType::Float).m_Value = glm::vec4(_Value, 0, 0, 0);
}

void Material::SetInt(std::string_view _Name, int _Value)
{
    // Kept as a float, which is exact for whole numbers up to 16777216 in size.
    Slot(_Name, ParamType::Int).m_Value = glm::vec4(float(_Value), 0, 0, 0);
}

void Material::SetColour(std::string_view _Name, const glm::vec4& _Colour)
{
    if (Accept(_Name, {&_Colour.x, 4}))
        Slot(_Name, ParamType::Colour).m_Value = _Colour;
}

void Material::SetVector(std::string_view _Name, const glm::vec4& _Vector)
{
    if (Accept(_Name, {&_Vector.x, 4}))
        Slot(_Name, ParamType::Vector).m_Value = _Vector;
}

void Material::SetTexture(std::string_view _Name, std::shared_ptr<const Texture> _Texture)
{
    // A null texture still makes an entry, and that entry hides the shader's default.
    Slot(_Name, ParamType::Texture).m_Texture = std::move(_Texture);
}

void Material::SetFloatArray(std::string_view _Name, std::span<const float> _Values)
{
    if (Accept(_Name, _Values))
        Slot(_Name, ParamType::FloatArray).m_Array.assign(_Values.begin(), _Values.end());
}

void Material::SetVectorArray(std::string_view _Name, std::span<const glm::vec4> _Values)
{
    // Views the vectors as plain floats, 2 vectors as 8, so Accept can check them in one pass. The
    // empty case is split off because there is no first element to point at.
    std::span<const float> flat(_Values.empty() ? nullptr : &_Values[0].x, _Values.size() * 4);
    if (Accept(_Name, flat))
        Slot(_Name, ParamType::VectorArray).m_Array.assign(flat.begin(), flat.end());
}

const MaterialParam* Material::FindParam(int _Id) const
{
    for (const MaterialParam& p : m_Params)
        if (p.m_Id == _Id)
            return &p;
    return nullptr;
}

bool Material::HasParam(std::string_view _Name) const
{
    return FindParam(ShaderParamId(_Name)) != nullptr;
}

const MaterialParam* Material::Lookup(std::string_view _Name) const
{
    int id = ShaderParamId(_Name);
    if (const MaterialParam* own = FindParam(id))
        return own;
    if (const ShaderDesc* shader = GetShaderDesc())
        for (const MaterialParam& p : shader->m_Defaults)
            if (p.m_Id == id)
                return &p;
    return nullptr;
}

float Material::GetFloat(std::string_view _Name) const
{
    const MaterialParam* p = Lookup(_Name);
    return p ? p->m_Value.x : 0.f;
}

int Material::GetInt(std::string_view _Name) const
{
    const MaterialParam* p = Lookup(_Name);
    // Drops the fraction: a value of 2.7 reads as 2.
    return p ? int(p->m_Value.x) : 0;
}

glm::vec4 Material::GetColour(std::string_view _Name) const
{
    const MaterialParam* p = Lookup(_Name);
    return p ? p->m_Value : glm::vec4(1.f);
}

glm::vec4 Material::GetVector(std::string_view _Name) const
{
    const MaterialParam* p = Lookup(_Name);
    return p ? p->m_Value : glm::vec4(0.f);
}

std::shared_ptr<const Texture> Material::GetTexture(std::string_view _Name) const
{
    const MaterialParam* p = Lookup(_Name);
    return p ? p->m_Texture : nullptr;
}

std::vector<float> Material::GetFloatArray(std::string_view _Name) const
{
    const MaterialParam* p = Lookup(_Name);
    return p ? p->m_Array : std::vector<float>{};
}

std::vector<glm::vec4> Material::GetVectorArray(std::string_view _Name) const
{
    std::vector<glm::vec4> out;
    // Takes four floats at a time and leaves out an incomplete last group: 10 floats give 2
    // vectors.
    if (const MaterialParam* p = Lookup(_Name))
        for (size_t i = 0; i + 3 < p->m_Array.size(); i += 4)
            out.emplace_back(p->m_Array[i], p->m_Array[i + 1], p->m_Array[i + 2], p->m_Array[i + 3]);
    return out;
}

} // namespace Engine
