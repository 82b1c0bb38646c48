// Internal: the state shared while one asset, template or scene is read.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine
{

class GameObject;
class Scene;

struct LoadContext
{
    struct Fixup
    {
        GameObject* base; // null: the path starts with a root object of the scene
        std::string path;
        std::function<bool(GameObject*)> assign;
        std::string message; // "file: where: field" for errors
        std::string kind;
    };

    std::string file;                     // "templates/Player.json", for messages
    Scene* scene = nullptr;               // null while reading a data asset
    std::vector<Fixup>* fixups = nullptr; // shared by the nested instances of one instantiation
    GameObject* base = nullptr;           // the root that object paths start from
};

} // namespace Engine
