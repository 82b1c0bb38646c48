// Named shader parameters: the values a material carries for its shader. Names are interned once
// into small ids so the renderer matches them with shader uniforms without comparing strings.
#pragma once

#include "platform/render/Texture.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

enum class ParamType
{
    Float,
    Int,
    Colour,
    Vector,
    Texture,
    FloatArray,
    VectorArray
};

const char* ToString(ParamType _Type);

struct MaterialParam
{
    int m_Id = -1;
    ParamType m_Type = ParamType::Float;
    glm::vec4 m_Value{0.f};     // Float and Int in x; Colour and Vector in all four
    std::vector<float> m_Array; // FloatArray: one float per entry; VectorArray: four per entry
    std::shared_ptr<const Texture> m_Texture;
};

// The id of a parameter name (the same name always gives the same id).
int ShaderParamId(std::string_view _Name);
const std::string& ShaderParamName(int _Id);

} // namespace Engine
