/*
 * Keeps layer names in one list where a name's position is its layer number. Get appends unknown
 * names, while Find and Mask leave the list alone; no entry is removed, so a number keeps its
 * meaning.
 */
#include "platform/core/Layers.h"

#include <vector>

namespace Engine::Layers
{
namespace
{
std::vector<std::string>& Names()
{
    static std::vector<std::string> names{"Default"};
    return names;
}
} // namespace

int Find(std::string_view _Name)
{
    const auto& names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == _Name)
            return int(i);
    return -1;
}

int Get(std::string_view _Name)
{
    int layer = Find(_Name);
    if (layer >= 0)
        return layer;
    auto& names = Names();
    if (names.size() >= c_MaxLayers)
        return -1;
    names.emplace_back(_Name);
    return int(names.size() - 1);
}

const std::string& Name(int _Layer)
{
    static const std::string none;
    const auto& names = Names();
    return _Layer >= 0 && size_t(_Layer) < names.size() ? names[_Layer] : none;
}

uint32_t Mask(std::string_view _Name)
{
    // An unknown name gives -1 here, which the int overload turns into the empty mask 0.
    return Mask(Find(_Name));
}

} // namespace Engine::Layers
