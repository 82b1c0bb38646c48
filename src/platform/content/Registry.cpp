/*
 * Keeps one process-wide set of tables that lead from a type's name in content to its factory, and
 * from a C++ type back to its name; the registration macros fill them and content loading looks
 * names up.
 */
#include "platform/content/Registry.h"

#include <cassert>
#include <map>
#include <unordered_map>

namespace Engine
{
namespace
{
struct Tables
{
    std::map<std::string, ComponentFactory> components;
    std::map<std::string, AssetFactory> assets;
    std::unordered_map<std::type_index, std::string> names;
};

// Built on first use, so a registration run by another source file's static initialiser finds the
// tables ready, whatever order those initialisers run in.
Tables& GetTables()
{
    static Tables tables;
    return tables;
}
} // namespace

bool RegisterComponentType(const std::string& _Name, std::type_index _Type, ComponentFactory _Factory)
{
    Tables& t = GetTables();
    assert(!t.components.count(_Name) && "component type registered twice");
    t.components[_Name] = _Factory;
    t.names.emplace(_Type, _Name);
    return true;
}

bool RegisterAssetType(const std::string& _Name, std::type_index _Type, AssetFactory _Factory)
{
    Tables& t = GetTables();
    assert(!t.assets.count(_Name) && "asset type registered twice");
    t.assets[_Name] = _Factory;
    t.names.emplace(_Type, _Name);
    return true;
}

ComponentFactory FindComponentFactory(const std::string& _Name)
{
    auto& m = GetTables().components;
    auto it = m.find(_Name);
    return it == m.end() ? nullptr : it->second;
}

AssetFactory FindAssetFactory(const std::string& _Name)
{
    auto& m = GetTables().assets;
    auto it = m.find(_Name);
    return it == m.end() ? nullptr : it->second;
}

const std::string& TypeNameOf(const Component& _Component)
{
    static const std::string none;
    auto& m = GetTables().names;
    // typeid on a polymorphic reference gives the dynamic type, so a Player passed as a Component
    // is looked up as Player.
    auto it = m.find(typeid(_Component));
    return it == m.end() ? none : it->second;
}

} // namespace Engine
