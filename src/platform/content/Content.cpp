/*
 * Turns JSON files below a root folder into shared data assets, templates and live object trees.
 * Assets and templates are read on first request and owned by one process-wide database. An asset
 * becomes a single object, whereas a template stays JSON that is built anew for each instance.
 * BuildObject and BuildInstance call each other to walk a tree; references between objects are
 * queued meanwhile and set by ResolveFixups once the tree exists. LoadTemplate builds a new
 * template once in a throwaway scene to validate it, which also loads the templates nested in it.
 */
#include "platform/content/Content.h"

#include "platform/content/LoadContext.h"
#include "platform/content/Reflect.h"
#include "platform/content/Registry.h"
#include "platform/core/Layers.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace Engine
{

// The parsed JSON is kept because every instance is built from it again. The loading flag stays
// true until LoadTemplate has built the tree once, and BuildInstance reads it to detect a template
// nested in itself.
struct Template
{
    std::string path;
    std::string file; // "templates/<path>.json"
    nlohmann::json json;
    bool loading = true;
};

const std::string& TemplateRef::GetPath() const
{
    // Static because a reference is returned: an empty TemplateRef has no path string to point at,
    // and a local one would be gone on return.
    static const std::string none;
    return m_Template ? m_Template->path : none;
}

// Friend of DataAsset: sets what only the loader knows.
struct ContentLoader
{
    static void Name(DataAsset& _Asset, const std::string& _Path)
    {
        _Asset.m_Path = _Path;
        size_t slash = _Path.find_last_of('/');
        _Asset.m_Name = slash == std::string::npos ? _Path : _Path.substr(slash + 1);
    }
};

namespace
{
// The keys are content paths without folder prefix or extension. Raw pointers to the entries are
// handed out, so each entry sits in a unique_ptr, which keeps its address fixed while the maps
// change.
struct Database
{
    std::filesystem::path root = "content";
    std::map<std::string, std::unique_ptr<DataAsset>> assets;
    std::map<std::string, std::unique_ptr<Template>> templates;
};

Database& Db()
{
    static Database db;
    return db;
}

// Content paths are relative and stay inside the content folder.
void CheckPath(const std::string& _File, const std::string& _Path)
{
    // The empty test comes first because front() on an empty string is undefined. Two dots are
    // refused anywhere, so a name such as "a..b" is rejected too.
    if (_Path.empty() || _Path.front() == '/' || _Path.find("..") != std::string::npos ||
        _Path.find('\\') != std::string::npos)
        throw ContentError(_File + ": the content path \"" + CutText(_Path) +
                           "\" is not a plain relative path");
}

nlohmann::json ReadJson(const std::string& _File)
{
    std::ifstream in(Db().root / _File, std::ios::binary);
    if (!in)
        throw ContentError(_File + ": no such file in " + Db().root.string());
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    try
    {
        return nlohmann::json::parse(text);
    }
    catch (const nlohmann::json::parse_error& _E)
    {
        // This handler must stand before the one for the base class, which would otherwise catch
        // parse errors too and lose the position. The byte offset can lie past the text when the
        // input ends early, hence the second bound in the loop.
        size_t line = 1, column = 1;
        for (size_t i = 0; i < _E.byte && i < text.size(); ++i)
        {
            if (text[i] == '\n')
            {
                ++line;
                column = 1;
            }
            else
                ++column;
        }
        throw ContentError(_File + ":" + std::to_string(line) + ":" + std::to_string(column) +
                           ": bad JSON: " + CutText(_E.what(), 200));
    }
    catch (const nlohmann::json::exception& _E)
    {
        // A number past the range of a double, for one.
        throw ContentError(_File + ": bad JSON: " + CutText(_E.what(), 200));
    }
}

// Splits off the first name and leaves the rest to FindChild: "Player/Body/Gun" looks for a root
// "Player", then for "Body/Gun" below it. The first live root with that name decides the result,
// even when it lacks the child.
GameObject* FindInScene(Scene& _Scene, std::string_view _Path)
{
    size_t slash = _Path.find('/');
    std::string_view rootName = _Path.substr(0, slash);
    for (GameObject* root : _Scene.GetRootObjects())
        if (root->IsAlive() && root->GetName() == rootName)
            return slash == std::string_view::npos ? root : root->FindChild(_Path.substr(slash + 1));
    return nullptr;
}

// Must run after the trees and their overrides are built, since a path may lead to an object
// created later than the one holding the reference. Paths are therefore matched against the final
// names. Fixups run in queue order, so when two set the same field the later one wins.
void ResolveFixups(Scene& _Scene, std::vector<LoadContext::Fixup>& _Fixups)
{
    for (auto& f : _Fixups)
    {
        GameObject* target = f.base ? f.base->FindChild(f.path) : FindInScene(_Scene, f.path);
        if (!target)
            throw ContentError(f.message + ": no object at \"" + CutText(f.path) + "\"");
        // The callback does the typed part: it returns false when the object was found but lacks
        // what the field needs, for example a component of the wanted kind.
        if (!f.assign(target))
            throw ContentError(f.message + ": no " + f.kind + " on the object at \"" + CutText(f.path) +
                               "\"");
    }
    _Fixups.clear();
}

// Components check their authored values once every field and override is in place.
void ValidateTree(const GameObject* _Object, const std::string& _File)
{
    for (const auto& c : _Object->GetAllComponents())
    {
        // An empty text means the component accepts its values. The first problem found ends the
        // walk, parents being checked before their children.
        std::string problem = c->Validate();
        if (!problem.empty())
            throw ContentError(_File + ": " + _Object->GetPath() + ": " + TypeNameOf(*c) + ": " + problem);
    }
    for (const GameObject* child : _Object->GetChildren())
        ValidateTree(child, _File);
}

// Name, activity, layer and transform keys of an object entry or an override.
void ReadObjectKeys(Reflector& _R, const nlohmann::json& _Desc, GameObject* _Object)
{
    // Each value starts as the object's present one, so an absent key writes back what was there.
    // That lets the same code serve a new object, a nested instance and an override without
    // resetting what the template authored.
    std::string name = _Object->GetName();
    _R.Field("name", name);
    _Object->SetName(name);
    bool active = _Object->IsActiveSelf();
    _R.Field("active", active);
    _Object->SetActive(active);
    // Starts empty instead of with the present layer, so that an absent key leaves the layer alone
    // and no lookup is made.
    std::string layer;
    _R.Field("layer", layer);
    if (!layer.empty())
    {
        int index = Layers::Get(layer);
        if (index < 0)
            _R.Fail("no room for the layer \"" + CutText(layer) + "\" (32 at most)");
        _Object->SetLayer(index);
    }
    glm::vec3 position = _Object->GetLocalPosition();
    _R.Field("position", position);
    _Object->SetLocalPosition(position);
    glm::quat rotation = _Object->GetLocalRotation();
    _R.Field("rotation", rotation);
    _Object->SetLocalRotation(rotation);
    // One number scales the three axes alike: 2 gives (2, 2, 2). Both branches go through Field,
    // so that "scale" counts as known when CheckUnknown runs.
    if (auto it = _Desc.find("scale"); it != _Desc.end() && it->is_number())
    {
        float s = 1.f;
        _R.Field("scale", s);
        _Object->SetLocalScale(glm::vec3(s));
    }
    else
    {
        glm::vec3 scale = _Object->GetLocalScale();
        _R.Field("scale", scale);
        _Object->SetLocalScale(scale);
    }
}

// Serves new components and overrides alike. CheckUnknown has to follow Reflect, which is what
// makes the component's field names known. "type" is exempt because it selects the class and is
// not a field.
void ReadComponentFields(Component& _Component, const nlohmann::json& _Fields, LoadContext& _Context,
                         const std::string& _Where)
{
    Reflector r(_Fields, _Context, _Where);
    _Component.Reflect(r);
    r.CheckUnknown({"type"});
}

GameObject* BuildObject(const nlohmann::json& _Desc, GameObject* _Parent, LoadContext& _Context, bool _IsBase,
                        const std::string& _DefaultName);

// Applies values in layers: first the template's own tree, then the keys of this entry, then the
// overrides, so the entry wins over the template. References follow the same order, because an
// override queues its fixup after the template's.
GameObject* BuildInstance(const nlohmann::json& _Desc, GameObject* _Parent, LoadContext& _Context)
{
    // Two contexts are needed. This one keeps the enclosing file and base, so errors and
    // references in the overrides belong to the file that wrote them. The inner one below names
    // the template's file and starts without a base, which BuildObject sets when it creates the
    // root from a plain entry.
    LoadContext here{_Context.file, _Context.scene, _Context.fixups, _Context.base};
    Reflector entry(_Desc, here, (_Parent ? _Parent->GetPath() + "/" : std::string()) + "(instance)");
    std::string path;
    entry.Field("template", path);
    CheckPath(_Context.file, path);
    const Template* t = Content::LoadTemplate(path);
    // A template still marked as loading is being built further up the call stack. If A nests B
    // and B nests A, loading A loads B, whose entry for A ends here instead of recursing without
    // end.
    if (t->loading)
        entry.Fail("the template \"" + CutText(path) + "\" contains itself");

    LoadContext inner{t->file, _Context.scene, _Context.fixups, nullptr};
    GameObject* object = BuildObject(t->json, _Parent, inner, true, path.substr(path.find_last_of('/') + 1));

    Reflector keys(_Desc, here, object->GetPath());
    ReadObjectKeys(keys, _Desc, object);
    // Read a second time only so that this Reflector knows the key too; otherwise CheckUnknown
    // below would reject "template".
    keys.Field("template", path);
    if (auto it = _Desc.find("overrides"); it != _Desc.end())
    {
        if (!it->is_object())
            keys.Fail("\"overrides\" must map object paths to fields");
        for (auto o = it->begin(); o != it->end(); ++o)
        {
            GameObject* target = object->FindChild(o.key());
            if (!target)
                throw ContentError(_Context.file + ": " + object->GetPath() + ": overrides: no object at \"" +
                                   CutText(o.key()) + "\" in " + path);
            if (!o->is_object())
                throw ContentError(_Context.file + ": " + target->GetPath() +
                                   ": an override must be an object");
            Reflector ov(*o, here, target->GetPath());
            ReadObjectKeys(ov, *o, target);
            for (auto c = o->begin(); c != o->end(); ++c)
            {
                // ReadObjectKeys has just handled these keys, and what remains is taken as
                // component names. For {"active": false, "Gun": {"m_Damage": 5}} the loop skips
                // "active" and lets the Gun component read m_Damage.
                if (c.key() == "name" || c.key() == "active" || c.key() == "layer" || c.key() == "position" ||
                    c.key() == "rotation" || c.key() == "scale")
                    continue;
                Component* component = nullptr;
                // The first component of the named type is taken, so with two of one type on an
                // object the second cannot be overridden.
                for (const auto& owned : target->GetAllComponents())
                    if (TypeNameOf(*owned) == c.key())
                    {
                        component = owned.get();
                        break;
                    }
                if (!component)
                    throw ContentError(_Context.file + ": " + target->GetPath() +
                                       ": overrides: no component \"" + CutText(c.key()) + "\" to override");
                ReadComponentFields(*component, *c, here, target->GetPath() + ": " + c.key());
            }
        }
    }
    // "components" and "children" are not exempt here, so an instance can change what its template
    // holds but cannot add to it.
    keys.CheckUnknown({"overrides"});
    return object;
}

// Creates the object, then reads its own keys, its components and its children in that order.
// _DefaultName applies when the entry gives no name. An entry with a "template" key is handed to
// BuildInstance before anything is created.
GameObject* BuildObject(const nlohmann::json& _Desc, GameObject* _Parent, LoadContext& _Context, bool _IsBase,
                        const std::string& _DefaultName)
{
    if (!_Desc.is_object())
        throw ContentError(_Context.file + ": " + (_Parent ? _Parent->GetPath() : std::string("(root)")) +
                           ": an object entry must be a JSON object");
    if (_Desc.contains("template"))
        return BuildInstance(_Desc, _Parent, _Context);

    std::string name = _DefaultName;
    // The name is needed early to create the object. A value that is not a string is passed over
    // here and left to ReadObjectKeys, which reads the key again.
    if (auto it = _Desc.find("name"); it != _Desc.end() && it->is_string())
        name = it->get<std::string>();
    GameObject* object = _Context.scene->CreateObject(name, _Parent);
    // Has to be set before the components are read, because each queued reference copies the base
    // at that moment.
    if (_IsBase)
        _Context.base = object;

    Reflector keys(_Desc, _Context, object->GetPath());
    ReadObjectKeys(keys, _Desc, object);

    if (auto it = _Desc.find("components"); it != _Desc.end())
    {
        if (!it->is_array())
            keys.Fail("\"components\" must be an array");
        for (const auto& c : *it)
        {
            // On a value that is not an object, find gives end(), so the test below can follow the
            // lookup.
            auto type = c.find("type");
            if (!c.is_object() || type == c.end() || !type->is_string())
                throw ContentError(_Context.file + ": " + object->GetPath() +
                                   ": a component needs a \"type\"");
            ComponentFactory factory = FindComponentFactory(type->get<std::string>());
            if (!factory)
                throw ContentError(_Context.file + ": " + object->GetPath() + ": unknown component \"" +
                                   CutText(type->get<std::string>()) + "\"");
            Component* component = object->AddComponent(factory());
            ReadComponentFields(*component, c, _Context, object->GetPath() + ": " + type->get<std::string>());
        }
    }
    if (auto it = _Desc.find("children"); it != _Desc.end())
    {
        if (!it->is_array())
            keys.Fail("\"children\" must be an array");
        for (const auto& child : *it)
            BuildObject(child, object, _Context, false, "Object");
    }
    keys.CheckUnknown({"components", "children"});
    return object;
}
} // namespace

namespace Content
{

void SetRoot(const std::filesystem::path& _Root)
{
    // Entries read from the old folder must not answer requests for the new one. Pointers to
    // assets and templates obtained earlier are invalid after this.
    Reset();
    Db().root = _Root;
}

const std::filesystem::path& Root()
{
    return Db().root;
}

void Reset()
{
    Db().assets.clear();
    Db().templates.clear();
}

// Returns the same pointer for the same path until Reset, which is what lets assets be compared by
// identity. The name is set before the fields are read, and OnLoaded runs only once the keys have
// been checked.
const DataAsset* LoadAsset(const std::string& _Path)
{
    Database& db = Db();
    if (auto it = db.assets.find(_Path); it != db.assets.end())
        return it->second.get();
    std::string file = "assets/" + _Path + ".json";
    CheckPath(file, _Path);
    nlohmann::json json = ReadJson(file);
    if (!json.is_object() || !json.contains("type") || !json["type"].is_string())
        throw ContentError(file + ": an asset needs a \"type\"");
    AssetFactory factory = FindAssetFactory(json["type"].get<std::string>());
    if (!factory)
        throw ContentError(file + ": unknown asset type \"" + CutText(json["type"].get<std::string>()) +
                           "\"");
    std::unique_ptr<DataAsset> asset = factory();
    ContentLoader::Name(*asset, _Path);
    DataAsset* raw = asset.get();
    // If A refers to B and B back to A, B receives a pointer to an A whose fields are still being
    // read. Code that runs while B loads, its OnLoaded included, must not rely on A's values.
    db.assets[_Path] = std::move(asset); // before reading: assets may refer to each other
    try
    {
        // Without a fixup list, ReadReference refuses object paths: an asset belongs to no scene
        // in which they could be looked up.
        LoadContext context{file, nullptr, nullptr, nullptr};
        Reflector r(json, context, json["type"].get<std::string>() + " " + _Path);
        raw->Reflect(r);
        r.CheckUnknown({"type"});
        raw->OnLoaded();
    }
    catch (...)
    {
        // Takes the half-read asset out again, so that a later request reads the file anew instead
        // of finding it in the map.
        db.assets.erase(_Path);
        throw;
    }
    return raw;
}

std::vector<const DataAsset*> LoadFolder(const std::string& _Folder)
{
    CheckPath("assets/" + _Folder, _Folder);
    std::filesystem::path dir = Db().root / "assets" / _Folder;
    std::vector<std::string> names;
    std::error_code error;
    // If the folder cannot be opened, the iterator equals the end, the loop is skipped and the
    // error is reported below.
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    if (error)
        throw ContentError("assets/" + _Folder + ": cannot read the folder: " + error.message());
    // Directory order is unspecified, so sorting makes the result repeatable: Money.json and
    // Gem.json give Gem, then Money.
    std::sort(names.begin(), names.end());
    std::vector<const DataAsset*> out;
    for (const std::string& name : names)
        out.push_back(LoadAsset(_Folder + "/" + name));
    return out;
}

const Template* LoadTemplate(const std::string& _Path)
{
    Database& db = Db();
    if (auto it = db.templates.find(_Path); it != db.templates.end())
        return it->second.get();
    auto t = std::make_unique<Template>();
    t->path = _Path;
    t->file = "templates/" + _Path + ".json";
    CheckPath(t->file, _Path);
    t->json = ReadJson(t->file);
    Template* raw = t.get();
    // Stored before it is built, so that a nested use of the same path finds this entry with its
    // loading flag set instead of reading the file again.
    db.templates[_Path] = std::move(t);
    try
    {
        // Validate by building it once in a scratch scene; nothing is awoken there.
        Scene scratch;
        // The batch is left open on purpose: the objects go away with the scratch scene without
        // having been awoken.
        scratch.BeginBatch();
        std::vector<LoadContext::Fixup> fixups;
        LoadContext context{raw->file, &scratch, &fixups, nullptr};
        GameObject* root =
            BuildObject(raw->json, nullptr, context, true, _Path.substr(_Path.find_last_of('/') + 1));
        ResolveFixups(scratch, fixups);
        ValidateTree(root, raw->file);
    }
    catch (...)
    {
        db.templates.erase(_Path);
        throw;
    }
    raw->loading = false;
    return raw;
}

// The base stays null for objects written directly in the scene, so their references start with
// the name of a root object.
void LoadSceneFile(Scene& _Scene, const std::string& _Name)
{
    std::string file = "scenes/" + _Name + ".json";
    CheckPath(file, _Name);
    nlohmann::json json = ReadJson(file);
    auto objects = json.find("objects");
    if (!json.is_object() || objects == json.end() || !objects->is_array())
        throw ContentError(file + ": a scene needs an \"objects\" array");
    SceneBatch batch(_Scene);
    std::vector<LoadContext::Fixup> fixups;
    LoadContext context{file, &_Scene, &fixups, nullptr};
    std::vector<GameObject*> roots;
    for (const auto& entry : *objects)
        roots.push_back(BuildObject(entry, nullptr, context, false, "Object"));
    // Waits until the last root is built, so that the first entry may refer to the third.
    // Validation follows, so that components can check their references as well.
    ResolveFixups(_Scene, fixups);
    for (GameObject* root : roots)
        ValidateTree(root, file);
}

} // namespace Content

namespace
{
// Builds an instance; the pose (when given) is set before anything is awoken.
GameObject* Build(const TemplateRef& _Template, GameObject* _Parent, const glm::vec3* _Position,
                  const glm::quat* _Rotation)
{
    assert(_Template.m_Template && "instantiating an empty template reference");
    const Template& t = *_Template.m_Template;
    // A parent decides the scene, so that an instance is not created in the current scene while
    // its parent lives in another.
    Scene& scene = _Parent ? _Parent->GetScene() : Scene::Current();
    std::vector<LoadContext::Fixup> fixups;
    LoadContext context{t.file, &scene, &fixups, nullptr};
    // Has to be open before the first object is created and stay open until the pose is set, so
    // that components wake at their final place.
    SceneBatch batch(scene);
    GameObject* object =
        BuildObject(t.json, _Parent, context, true, t.path.substr(t.path.find_last_of('/') + 1));
    ResolveFixups(scene, fixups);
    // One test covers both pointers, since the two callers pass either both or neither.
    if (_Position)
        object->SetPositionAndRotation(*_Position, *_Rotation);
    return object;
}
} // namespace

GameObject* Instantiate(const TemplateRef& _Template, const glm::vec3& _Position, const glm::quat& _Rotation,
                        GameObject* _Parent)
{
    return Build(_Template, _Parent, &_Position, &_Rotation);
}

GameObject* Instantiate(const TemplateRef& _Template, GameObject* _Parent)
{
    // Without a pose the root keeps the position and rotation authored in the template, which are
    // local to the parent.
    return Build(_Template, _Parent, nullptr, nullptr);
}

} // namespace Engine
