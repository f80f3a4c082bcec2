/*
 * Turns nested JSON entries into a tree of GameObjects in two stages. BuildScene and BuildTemplate
 * descend through BuildObject and ExpandTemplate, which call each other and queue component JSON
 * in pending_. ApplyFields works through that queue once the whole tree stands, so a reference may
 * name an object that comes later in the file. Problems are collected in errors_ and building goes
 * on where it can, so one run can report many of them. errors_ and roots_ are not reset between
 * builds, so each build takes a new builder.
 */
#include "engine/scene/SceneBuilder.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ParseJson.h"
#include "engine/scene/Assets.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Registry.h"

namespace engine {

using nlohmann::json;

namespace {
// Each child and each template expansion adds one level, so an object at depth 32 is still built
// and one at 33 is refused. A template built by BuildTemplate whose child is an instance of itself
// uses two levels a round: its roots stand at 1, 3 and so on up to 31, and the next one, at 33,
// ends the recursion.
constexpr int kMaxDepth = 32;  // also stops a template that includes itself

// The last two keys are special: an entry with "template" is expanded before this set is
// consulted, and "set" is listed so that it gets a message of its own instead of the one for
// unknown keys.
const std::set<std::string> kObjectKeys = {"name", "tag", "layer", "active", "position", "rotation",
                                           "scale", "components", "children", "template", "set"};

// A name of the wrong type gives the fallback as well; BuildObject reports the type separately.
std::string NameOr(const json& entry, const std::string& fallback) {
    auto it = entry.find("name");
    return it != entry.end() && it->is_string() ? it->get<std::string>() : fallback;
}
}  // namespace

SceneBuilder::SceneBuilder(Assets& assets, std::string file) : assets_(assets), file_(std::move(file)) {}

// pending_ holds pointers into `doc` while this runs. ApplyFields uses and clears them before the
// return, so the caller may drop `doc` afterwards.
bool SceneBuilder::BuildScene(const json& doc) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        errors_.push_back(file_ + ": a scene is an object with a list \"objects\"");
        return false;
    }
    // "render" is accepted but not read here; SceneManager::Prepare reads it from the same
    // document.
    for (auto& [key, v] : doc.items())
        if (key != "objects" && key != "render") errors_.push_back(file_ + ": unknown key \"" + key + "\"");
    for (auto& entry : doc["objects"]) {
        // The name serves only as the path in messages. An empty one lets ExpandTemplate pick a
        // better one from the template.
        std::string name = entry.is_object() && entry.contains("name") && entry["name"].is_string()
                               ? entry["name"].get<std::string>()
                               : "";
        if (GameObject* go = BuildObject(entry, nullptr, nullptr, name, 0)) roots_.push_back(go);
    }
    // Must follow the loop: Resolve searches roots_, which is complete only now.
    ApplyFields();
    return errors_.empty();
}

bool SceneBuilder::BuildTemplate(const std::string& templateName) {
    GameObject* go = nullptr;
    if (ExpandTemplate(templateName, json::object(), nullptr, templateName, 0, go) && go) roots_.push_back(go);
    ApplyFields();
    return errors_.empty();
}

// Moving the owning pointers leaves the objects where they are, so a pointer from firstRoot()
// stays valid as long as the new owner keeps them. Objects nobody takes are destroyed with the
// builder.
std::vector<std::unique_ptr<GameObject>> SceneBuilder::TakeObjects() { return std::move(objects_); }

GameObject* SceneBuilder::firstRoot() const { return roots_.empty() ? nullptr : roots_.front(); }

// Builds one instance from a copy of the template's JSON with the instance's own keys laid over
// it. `out` is the instance root, or null if it could not be built.
bool SceneBuilder::ExpandTemplate(const std::string& name, const json& overrides, GameObject* parent,
                                  const std::string& path, int depth, GameObject*& out) {
    std::string error;
    auto tmpl = assets_.Get<TemplateAsset>(name, error);
    if (!tmpl) {
        errors_.push_back(file_ + ": object \"" + path + "\": template \"" + name + "\": " + error);
        return false;
    }
    // Components keep pointers into their JSON until fields are applied.
    auto merged = std::make_shared<json>(*tmpl->object);
    // Keys are replaced whole, not merged: an instance with its own "name" keeps the template's
    // "components", while one with "components" loses the template's entire list. "template" and
    // "set" stay behind because they describe the instance; copying "template" would expand the
    // same template again.
    for (auto& [key, v] : overrides.items())
        if (key != "template" && key != "set") (*merged)[key] = v;
    keepAlive_.push_back(merged);
    // Paths inside a template are relative to its own root.
    std::string innerFile = file_;
    // Messages from inside the template should name its file. The old name is put back afterwards,
    // because the caller goes on reading its own file.
    file_ = "templates/" + name + ".json";
    // An instance without a path takes the merged name, or else the template's name: an unnamed
    // "Lamp" instance whose template is called "Desk" appears as "Desk".
    std::string rootPath = path.empty() ? NameOr(*merged, name) : path;
    out = BuildObject(*merged, parent, nullptr, rootPath, depth + 1, true);
    file_ = innerFile;
    return out != nullptr;
}

// Creates one object and, recursively, its children, and returns null only after adding an error.
// `contextRoot` is the object that reference paths start from, or null for scene paths; `path` is
// used for messages alone.
GameObject* SceneBuilder::BuildObject(const json& entry, GameObject* parent, GameObject* contextRoot,
                                      const std::string& path, int depth, bool templateRoot) {
    if (depth > kMaxDepth) {
        errors_.push_back(file_ + ": object \"" + path + "\": nested too deep (a template including itself?)");
        return nullptr;
    }
    if (!entry.is_object()) {
        errors_.push_back(file_ + ": object \"" + path + "\": expected an object");
        return nullptr;
    }
    if (entry.contains("template")) {
        if (!entry["template"].is_string()) {
            errors_.push_back(file_ + ": object \"" + path + "\": \"template\" must be a template name");
            return nullptr;
        }
        GameObject* go = nullptr;
        ExpandTemplate(entry["template"].get<std::string>(), entry, parent, path, depth, go);
        // Runs after the expansion so that these entries follow the template's own in pending_.
        // ApplyFields goes in that order, so the instance's values are applied last and win. The
        // outer `contextRoot` is passed on because the references are written in the outer file.
        if (go && entry.contains("set")) CollectInstanceFields(entry["set"], go, contextRoot, path);
        return go;
    }
    for (auto& [key, v] : entry.items())
        if (!kObjectKeys.count(key)) errors_.push_back(file_ + ": object \"" + path + "\": unknown key \"" + key + "\"");
    if (entry.contains("set")) errors_.push_back(file_ + ": object \"" + path + "\": \"set\" is for template instances");

    if (entry.contains("name") && !entry["name"].is_string())
        errors_.push_back(file_ + ": object \"" + path + "\": \"name\" must be a text");
    auto owned = std::make_unique<GameObject>(NameOr(entry, "GameObject"));
    GameObject* go = owned.get();
    // Owned from here on, before children are built, so a parent comes before its children in
    // objects_.
    objects_.push_back(std::move(owned));
    // Paths inside a template are relative to the template's root object.
    if (templateRoot) contextRoot = go;
    if (parent) go->transform()->SetParent(parent->transform(), false);

    std::string where = file_ + ": object \"" + path + "\"";
    if (entry.contains("tag")) {
        if (entry["tag"].is_string()) go->setTag(entry["tag"].get<std::string>());
        else errors_.push_back(where + ": \"tag\" must be a text");
    }
    if (entry.contains("layer")) {
        const json& l = entry["layer"];
        // Starts out of range, so a value that is neither an integer nor a text, such as true,
        // fails the range test below.
        int layer = -1;
        if (l.is_number_integer()) JsonInt(l, layer);
        else if (l.is_string()) layer = Layers::NameToLayer(l.get<std::string>());
        if (layer < 0 || layer >= Layers::kCount) errors_.push_back(where + ": unknown layer " + l.dump());
        else go->setLayer(layer);
    }
    if (entry.contains("active")) {
        if (entry["active"].is_boolean()) go->SetActive(entry["active"].get<bool>());
        else errors_.push_back(where + ": \"active\" must be true or false");
    }
    ApplyTransform(entry, go, where);

    if (entry.contains("components")) {
        const json& comps = entry["components"];
        if (!comps.is_array()) errors_.push_back(where + ": \"components\" must be a list");
        else
            for (auto& cj : comps) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    errors_.push_back(where + ": a component needs a \"type\"");
                    continue;
                }
                std::string type = cj["type"].get<std::string>();
                auto comp = ComponentRegistry::Create(type);
                if (!comp) {
                    errors_.push_back(where + ": unknown component type \"" + type + "\"");
                    continue;
                }
                if (cj.contains("enabled")) {
                    if (cj["enabled"].is_boolean()) comp->setEnabled(cj["enabled"].get<bool>());
                    else errors_.push_back(where + " component \"" + type + "\": \"enabled\" must be true or false");
                }
                Component* raw = go->AddComponent(std::move(comp));
                // Keeps the address of the component's JSON, not a copy. It lies in the scene
                // document or in a merged template that keepAlive_ holds.
                pending_.push_back({raw, &cj, contextRoot, where + " component \"" + type + "\""});
            }
    }
    if (entry.contains("children")) {
        const json& kids = entry["children"];
        if (!kids.is_array()) errors_.push_back(where + ": \"children\" must be a list");
        else
            for (auto& kj : kids) {
                // An unnamed instance is shown by its template, quotes included because of dump():
                // a "Lamp" instance under "House" reads House/"Lamp". The result of the call below
                // can be ignored, since a failed child has already added its error.
                std::string childName = kj.is_object() && kj.contains("name") && kj["name"].is_string()
                                            ? kj["name"].get<std::string>()
                                            : (kj.is_object() && kj.contains("template") ? kj["template"].dump() : "?");
                BuildObject(kj, go, contextRoot, path + "/" + childName, depth + 1);
            }
    }
    return go;
}

// "set": {"<path in the instance>": {"<component type>": {fields}}}: designer values for the
// components of one template instance; references in them are paths of the file that holds it.
void SceneBuilder::CollectInstanceFields(const json& set, GameObject* instance, GameObject* contextRoot,
                                         const std::string& path) {
    std::string where = file_ + ": object \"" + (path.empty() ? instance->name() : path) + "\" set";
    if (!set.is_object()) {
        errors_.push_back(where + ": expected {\"<object path>\": {\"<component>\": {fields}}}");
        return;
    }
    for (auto& [objectPath, components] : set.items()) {
        // An empty path or "." means the instance root itself, which Find is not asked for.
        Transform* t = objectPath.empty() || objectPath == "." ? instance->transform() : instance->transform()->Find(objectPath);
        if (!t) {
            errors_.push_back(where + ": no object \"" + objectPath + "\" in the template");
            continue;
        }
        if (!components.is_object()) {
            errors_.push_back(where + " \"" + objectPath + "\": expected {\"<component>\": {fields}}");
            continue;
        }
        for (auto& [type, fields] : components.items()) {
            Component* target = nullptr;
            // Takes the first component of that type, so a second one of the same type on the
            // object cannot be addressed.
            for (auto& c : t->gameObject()->components())
                if (c->TypeName() == type) {
                    target = c.get();
                    break;
                }
            if (!target) {
                errors_.push_back(where + " \"" + objectPath + "\": no component \"" + type + "\" there");
                continue;
            }
            pending_.push_back({target, &fields, contextRoot, where + " \"" + objectPath + "\" component \"" + type + "\"", true});
        }
    }
}

// Writes all three values, with origin, identity rotation and unit scale as the starting point;
// glm::quat takes w first. Unknown keys are not reported here, because the entry also holds keys
// such as "children" and BuildObject has already checked them.
void SceneBuilder::ApplyTransform(const json& entry, GameObject* go, const std::string& where) {
    std::vector<std::string> errs;
    glm::vec3 pos(0), scale(1);
    glm::quat rot(1, 0, 0, 0);
    JsonFieldReader r(entry, where, errs, nullptr);
    r.Value("position", pos);
    r.Value("rotation", rot);
    r.Value("scale", scale);
    go->transform()->setLocalPosition(pos);
    go->transform()->setLocalRotation(rot);
    go->transform()->setLocalScale(scale);
    errors_.insert(errors_.end(), errs.begin(), errs.end());
}

// Finds the object a reference path names, or null. With a context root the path is relative to
// it; otherwise its first part must be the name of a scene root.
GameObject* SceneBuilder::Resolve(const std::string& path, GameObject* contextRoot) const {
    if (contextRoot) {
        if (path.empty() || path == ".") return contextRoot;
        Transform* t = contextRoot->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // "House/Door/Handle" is split into the root "House" and the rest "Door/Handle". If several
    // roots are called "House", the search goes on until one has the rest; a path without a slash
    // gives the first root of that name.
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* root : roots_) {
        if (root->name() != first) continue;
        if (slash == std::string::npos) return root;
        if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

// Sets the fields of all queued components first and checks them in a second loop, so the check
// sees final values. A field the template leaves empty and an instance's "set" fills is therefore
// not missing.
void SceneBuilder::ApplyFields() {
    for (auto& p : pending_) {
        GameObject* ctx = p.contextRoot;
        JsonFieldReader r(*p.json, p.where, errors_, [this, ctx](const std::string& path) { return Resolve(path, ctx); },
                          {"type", "enabled"});
        p.component->Fields(r);
        r.ReportUnknownKeys();
    }
    for (auto& p : pending_) {
        // The same component already has an entry from BuildObject; checking this one too would
        // report each problem twice.
        if (p.fromInstance) continue;
        std::vector<std::string> problems;
        CheckRequiredFields(*p.component, problems);
        p.component->Validate(problems);
        for (auto& e : problems) errors_.push_back(p.where + ": " + e);
    }
    pending_.clear();
}

}  // namespace engine
