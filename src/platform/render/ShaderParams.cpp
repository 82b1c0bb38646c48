/*
 * Interns parameter names: one container maps a name to its id, the other maps the id back, and
 * both grow together. An id is a position in the name list, so entries must not be removed or
 * reordered.
 */
#include "platform/render/ShaderParams.h"

#include <unordered_map>

namespace Engine
{
namespace
{
struct ParamNames
{
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};

ParamNames& Names()
{
    static ParamNames names;
    return names;
}
} // namespace

const char* ToString(ParamType _Type)
{
    switch (_Type)
    {
    case ParamType::Float:
        return "float";
    case ParamType::Int:
        return "int";
    case ParamType::Colour:
        return "colour";
    case ParamType::Vector:
        return "vector";
    case ParamType::Texture:
        return "texture";
    case ParamType::FloatArray:
        return "float array";
    case ParamType::VectorArray:
        return "vector array";
    }
    return "?";
}

int ShaderParamId(std::string_view _Name)
{
    ParamNames& names = Names();
    auto it = names.ids.find(std::string(_Name));
    if (it != names.ids.end())
        return it->second;
    int id = int(names.names.size());
    names.names.emplace_back(_Name);
    names.ids.emplace(std::string(_Name), id);
    return id;
}

// The reference lasts until a new name is added, as the vector may then move its strings. Ids out
// of range, such as the default -1, give a shared empty string.
const std::string& ShaderParamName(int _Id)
{
    static const std::string none;
    const ParamNames& names = Names();
    return _Id >= 0 && size_t(_Id) < names.names.size() ? names.names[size_t(_Id)] : none;
}

} // namespace Engine
