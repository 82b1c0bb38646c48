// Content: everything authored lives as JSON under the content folder.
//   assets/<path>.json     data assets ({"type": "CurrencyData", ...fields}), shared, compared by identity
//   templates/<path>.json  object trees (prefabs) with components, nested template instances, overrides
//   scenes/<name>.json     a scene: {"objects": [...object entries...]}
// An object entry:
//   {"name": "Gun", "active": true, "layer": "Player", "position": [x,y,z], "rotation": [x,y,z] (degrees),
//    "scale": [x,y,z] or s, "components": [{"type": "Gun", "m_Damage": 3}], "children": [...]}
// or a nested instance, which may rename, move and override fields at paths inside it:
//   {"template": "Pieces/Coin", "name": "Coin1", "position": [...],
//    "overrides": {"Body/Gun": {"active": false, "Gun": {"m_Damage": 5}}}}
// Fields hold only what differs from the code defaults. References are texts: an asset path, a template
// path, or an object path inside the same template ("Body/Gun"; "" is its root; in a scene the first
// name is a root object). Broken content throws ContentError naming the file, the object and the field.
#pragma once

#include "platform/content/ContentError.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace Engine
{

class GameObject;
class Reflector;
class Scene;
struct Template;

// A data asset: authored once, shared by every object that refers to it.
class DataAsset
{
public:
    virtual ~DataAsset() = default;
    virtual void Reflect(Reflector&) {}
    // Called once after the fields were read (derived values, checks).
    virtual void OnLoaded() {}

    const std::string& GetPath() const { return m_Path; }
    // The last part of the path ("Money" for "Currencies/Money").
    const std::string& GetName() const { return m_Name; }

private:
    friend struct ContentLoader;
    std::string m_Path;
    std::string m_Name;
};

// A reference to a template, as an authored field holds it.
struct TemplateRef
{
    const Template* m_Template = nullptr;
    explicit operator bool() const { return m_Template != nullptr; }
    const std::string& GetPath() const;
};

namespace Content
{

void SetRoot(const std::filesystem::path& _Root);
const std::filesystem::path& Root();
// Forgets every loaded asset and template (the content folder changed; tests).
void Reset();

const DataAsset* LoadAsset(const std::string& _Path);
template <class T> const T* Load(const std::string& _Path)
{
    const T* asset = dynamic_cast<const T*>(LoadAsset(_Path));
    if (!asset)
        throw ContentError("assets/" + _Path + ".json: the asset is not of the expected type");
    return asset;
}
// Every asset of a folder (not recursive), ordered by file name.
std::vector<const DataAsset*> LoadFolder(const std::string& _Folder);
template <class T> std::vector<const T*> LoadFolder(const std::string& _Folder)
{
    std::vector<const T*> out;
    for (const DataAsset* asset : LoadFolder(_Folder))
        if (const T* t = dynamic_cast<const T*>(asset))
            out.push_back(t);
    return out;
}

const Template* LoadTemplate(const std::string& _Path);

// Creates the objects of a scene file in _Scene (the scene loader the app installs).
void LoadSceneFile(Scene& _Scene, const std::string& _Name);

} // namespace Content

// Creates an instance of a template: at a world position and rotation, under an optional parent.
GameObject* Instantiate(const TemplateRef& _Template, const glm::vec3& _Position, const glm::quat& _Rotation,
                        GameObject* _Parent = nullptr);
GameObject* Instantiate(const TemplateRef& _Template, GameObject* _Parent = nullptr);

} // namespace Engine
