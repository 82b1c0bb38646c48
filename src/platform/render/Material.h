// Material: a shader (by name) plus named parameters — float, int, colour, vector, texture, float
// array and vector array. Materials are shared by every renderer that shows them (std::shared_ptr);
// a renderer that changes its look takes its own copy first (see MaterialSlots.h), so the shared
// one stays as authored.
#pragma once

#include "platform/render/ShaderParams.h"

#include <span>

namespace Engine
{

struct ShaderDesc;

class Material
{
public:
    // The colour most shaders tint with.
    static constexpr const char* c_Colour = "_Color";

    explicit Material(std::string _Shader = "Lit");
    // A copy is a new material (its own id) with the same shader and parameters.
    Material(const Material& _Other);
    Material& operator=(const Material& _Other);

    uint64_t GetId() const { return m_Id; }

    const std::string& GetName() const { return m_Name; }
    void SetName(std::string _Name) { m_Name = std::move(_Name); }
    const std::string& GetShader() const { return m_Shader; }
    void SetShader(std::string _Shader);
    // The shader of that name, null when there is none. Looked up again only once the name or the
    // shader library changed: the renderer asks for it for every item of every frame.
    const ShaderDesc* GetShaderDesc() const;

    // Changes each time a parameter or the shader changes.
    uint64_t GetVersion() const { return m_Version; }

    // Values that are not finite are logged and ignored.
    void SetFloat(std::string_view _Name, float _Value);
    void SetInt(std::string_view _Name, int _Value);
    void SetColour(std::string_view _Name, const glm::vec4& _Colour);
    void SetVector(std::string_view _Name, const glm::vec4& _Vector);
    void SetTexture(std::string_view _Name, std::shared_ptr<const Texture> _Texture);
    void SetFloatArray(std::string_view _Name, std::span<const float> _Values);
    void SetVectorArray(std::string_view _Name, std::span<const glm::vec4> _Values);

    // The value the shader sees: the material's own, else the shader's default, else zero (white
    // for colours).
    float GetFloat(std::string_view _Name) const;
    int GetInt(std::string_view _Name) const;
    glm::vec4 GetColour(std::string_view _Name) const;
    glm::vec4 GetVector(std::string_view _Name) const;
    std::shared_ptr<const Texture> GetTexture(std::string_view _Name) const;
    std::vector<float> GetFloatArray(std::string_view _Name) const;
    std::vector<glm::vec4> GetVectorArray(std::string_view _Name) const;

    // Set on this material (shader defaults do not count).
    bool HasParam(std::string_view _Name) const;
    const MaterialParam* FindParam(int _Id) const;
    const std::vector<MaterialParam>& GetParams() const { return m_Params; }

private:
    MaterialParam& Slot(std::string_view _Name, ParamType _Type);
    const MaterialParam* Lookup(std::string_view _Name) const; // own value, else shader default
    bool Accept(std::string_view _Name, std::span<const float> _Values) const;

    uint64_t m_Id;
    std::string m_Name;
    std::string m_Shader;
    std::vector<MaterialParam> m_Params;
    uint64_t m_Version = 1;
    mutable const ShaderDesc* m_ShaderDesc = nullptr;
    mutable uint64_t m_ShaderDescLibrary = 0; // the library version it was looked up at; 0: not yet
};

} // namespace Engine
