/*
 * Reads an authored material and then fills the asset's one Material from it. The fields are read
 * first, then the shader name is checked, and colours, numbers and textures are applied on top of
 * a fresh Material of that shader.
 */
#include "platform/render/scene/MaterialAsset.h"

#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/render/Shader.h"

namespace Engine
{

REGISTER_ASSET(MaterialAsset);

void MaterialAsset::FloatParam::Reflect(Reflector& _R)
{
    _R.Field("m_Name", m_Name);
    _R.Field("m_Value", m_Value);
}

void MaterialAsset::VectorParam::Reflect(Reflector& _R)
{
    _R.Field("m_Name", m_Name);
    _R.Field("m_Value", m_Value);
}

void MaterialAsset::TextureParam::Reflect(Reflector& _R)
{
    _R.Field("m_Name", m_Name);
    _R.Field("m_Path", m_Path);
    _R.Field("m_Nearest", m_Nearest);
    _R.Field("m_Clamp", m_Clamp);
}

void MaterialAsset::Reflect(Reflector& _R)
{
    _R.Field("m_Shader", m_Shader);
    _R.Field("m_Colour", m_Colour);
    _R.Field("m_Floats", m_Floats);
    _R.Field("m_Colours", m_Colours);
    _R.Field("m_Vectors", m_Vectors);
    _R.Field("m_Textures", m_Textures);
    if (!ShaderLibrary::Find(m_Shader))
        _R.Fail("unknown shader '" + m_Shader + "'");

    // Assigned through the pointer instead of replacing it, so whoever already holds the result of
    // GetMaterial sees the loaded values.
    Material& m = *m_Material;
    m = Material(m_Shader);
    m.SetName(GetName());
    // The main colour goes in before the named lists, so an entry in m_Colours with the same name
    // is applied after it.
    m.SetColour(Material::c_Colour, m_Colour);
    for (const FloatParam& p : m_Floats)
        m.SetFloat(p.m_Name, p.m_Value);
    for (const VectorParam& p : m_Colours)
        m.SetColour(p.m_Name, p.m_Value);
    for (const VectorParam& p : m_Vectors)
        m.SetVector(p.m_Name, p.m_Value);
    for (const TextureParam& p : m_Textures)
    {
        // Each entry reads its own image and makes its own texture, even when two name the same
        // path, since filter and wrap belong to the entry.
        std::optional<Image> image = LoadImageFile((Content::Root() / p.m_Path).string());
        if (!image)
            _R.Fail("texture '" + p.m_Name + "': cannot read the image '" + p.m_Path + "'");
        m.SetTexture(p.m_Name,
                     std::make_shared<Texture>(std::move(*image),
                                               p.m_Nearest ? TextureFilter::Nearest : TextureFilter::Linear,
                                               p.m_Clamp ? TextureWrap::Clamp : TextureWrap::Repeat));
    }
}

} // namespace Engine
