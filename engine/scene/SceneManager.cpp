/*
 * Loads scenes in two steps and spawns templates in one. Prepare builds a complete scene on the
 * side, LoadScene parks it in pending_, and ProcessPendingLoad later swaps it in through Apply, so
 * a faulty file is found before the running scene is touched. Spawn builds a template with the
 * same SceneBuilder but hands its objects to the Runtime at once. The build list is read in the
 * constructor, and loading by name or index depends on it.
 */
#include "engine/scene/SceneManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Assets.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/SceneBuilder.h"

namespace engine {

using nlohmann::json;

// A scene built but not yet running. Its id stays 0 until Apply numbers it, and dropping it
// destroys its objects without the Runtime ever having received them.
struct SceneManager::Prepared {
    Scene scene;
    std::vector<std::unique_ptr<GameObject>> objects;
    RenderSettings render;
};

// Reads build.json through rt.assets(), which must therefore be usable already. The result is
// ignored: after a failure the list is empty and later loads are refused.
SceneManager::SceneManager(Runtime& rt) : rt_(rt) { LoadBuildList(); }
// Defined here because Prepared is incomplete in the header, and destroying pending_ needs the
// full type.
SceneManager::~SceneManager() = default;

bool SceneManager::LoadBuildList() {
    json doc;
    std::string error;
    if (!rt_.assets().ReadJson("build.json", doc, error)) {
        Log::Error("Build list: " + error);
        return false;
    }
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        Log::Error("Build list: build.json needs a list \"scenes\"");
        return false;
    }
    for (auto& e : doc["scenes"]) {
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("file") ||
            !e["file"].is_string()) {
            Log::Error("Build list: every entry needs a \"name\" and a \"file\"");
            // All or nothing: one bad entry empties the list, so build indices never refer to a
            // list cut short.
            build_.clear();
            return false;
        }
        std::string file = e["file"].get<std::string>();
        if (!Assets::IsSafePath(file)) {
            Log::Error("Build list: \"" + file + "\" is not a path inside the assets folders");
            build_.clear();
            return false;
        }
        build_.push_back({e["name"].get<std::string>(), std::move(file)});
    }
    return true;
}

// If a name is listed twice, the first entry is found.
int SceneManager::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < build_.size(); ++i)
        if (build_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Builds the named scene without changing active_ or pending_, which is why CheckScene can use it
// too. Null means refused, with the reasons in `errors`.
std::unique_ptr<SceneManager::Prepared> SceneManager::Prepare(std::string_view name, std::vector<std::string>& errors) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        errors.push_back("Scene \"" + std::string(name) + "\" is not in the build list");
        return nullptr;
    }
    const BuildEntry& entry = build_[static_cast<size_t>(index)];
    json doc;
    std::string error;
    if (!rt_.assets().ReadJson(entry.file, doc, error)) {
        errors.push_back(error);
        return nullptr;
    }
    auto p = std::make_unique<Prepared>();
    SceneBuilder builder(rt_.assets(), entry.file);
    bool ok = builder.BuildScene(doc);
    // Read even if BuildScene failed, so the errors of both parts come out together. Without a
    // "render" key the settings keep their defaults.
    if (doc.is_object() && doc.contains("render")) {
        std::vector<std::string> renderErrors;
        JsonFieldReader r(doc["render"], entry.file + ": render", renderErrors, nullptr);
        p->render.Fields(r);
        r.ReportUnknownKeys();
        if (!renderErrors.empty()) ok = false;
        errors.insert(errors.end(), renderErrors.begin(), renderErrors.end());
    }
    errors.insert(errors.end(), builder.errors().begin(), builder.errors().end());
    if (!ok) return nullptr;
    p->scene = {entry.name, index, 0};
    // Taken only on success; on the returns above the builder still owns the objects and destroys
    // them.
    p->objects = builder.TakeObjects();
    return p;
}

bool SceneManager::CheckScene(std::string_view name, std::vector<std::string>& errors) {
    return Prepare(name, errors) != nullptr;
}

// A refused request leaves an earlier accepted one waiting: after a good "A" and then a faulty "B"
// in one frame, "A" is still loaded.
bool SceneManager::LoadScene(std::string_view name) {
    std::vector<std::string> errors;
    auto p = Prepare(name, errors);
    if (!p) {
        for (auto& e : errors) Log::Error(e);
        int index = BuildIndexOf(name);
        std::string file = index >= 0 ? " (" + build_[static_cast<size_t>(index)].file + ")" : "";
        Log::Error("Scene \"" + std::string(name) + "\"" + file + " refused; staying in \"" + active_.name + "\"");
        return false;
    }
    pending_ = std::move(p);  // the last request of a frame wins
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    // The range is tested before the cast to size_t, which would turn -1 into a huge index.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        Log::Error("Scene build index " + std::to_string(buildIndex) + " is not in the build list; staying in \"" +
                   active_.name + "\"");
        return false;
    }
    return LoadScene(build_[static_cast<size_t>(buildIndex)].name);
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    if (!LoadScene(name)) return false;
    ProcessPendingLoad();
    return true;
}

void SceneManager::ProcessPendingLoad() {
    if (!pending_) return;
    // The move empties pending_ before Apply begins, so a sceneLoaded handler that calls LoadScene
    // queues a new load that is kept for the next call.
    Apply(std::move(pending_));
}

void SceneManager::Apply(std::unique_ptr<Prepared> p) {
    // Id 0 means nothing has been loaded yet, so the first load has nothing to unload.
    if (active_.id != 0) rt_.UnloadScene(active_.id);
    // Ids count up and are not tied to the build index: loading the same scene twice gives 1, then
    // 2, which keeps the objects of the two loads apart.
    p->scene.id = nextId_++;
    // Set before Adopt and the event, so code running in either sees the new scene as active.
    active_ = p->scene;
    rt_.renderSettings() = p->render;
    rt_.Adopt(std::move(p->objects), active_.id);
    sceneLoaded.Raise(active_, LoadSceneMode::Single);
}

GameObject* SceneManager::InstantiateTemplate(const TemplateAsset& tmpl, const glm::vec3& position,
                                              const glm::quat& rotation, Transform* parent) {
    return Spawn(tmpl, std::pair{position, rotation}, parent);
}

GameObject* SceneManager::InstantiateTemplate(const TemplateAsset& tmpl, Transform* parent) {
    return Spawn(tmpl, std::nullopt, parent);
}

// Builds by name through the assets, so `tmpl` supplies only its name. An empty `pose` keeps the
// template's own position and rotation.
GameObject* SceneManager::Spawn(const TemplateAsset& tmpl, const std::optional<std::pair<glm::vec3, glm::quat>>& pose,
                                Transform* parent) {
    SceneBuilder builder(rt_.assets(), "templates/" + tmpl.name + ".json");
    if (!builder.BuildTemplate(tmpl.name)) {
        for (auto& e : builder.errors()) Log::Error(e);
        return nullptr;
    }
    // Not null here, because a build without a root has added an error and was refused above.
    GameObject* root = builder.firstRoot();
    auto objects = builder.TakeObjects();
    if (pose) {
        root->transform()->setLocalPosition(pose->first);
        root->transform()->setLocalRotation(pose->second);
    }
    if (parent) root->transform()->SetParent(parent, true);
    // Under a parent the new objects join the parent's scene, even if that is not the active one.
    int sceneId = parent ? parent->gameObject()->sceneId() : active_.id;
    rt_.Adopt(std::move(objects), sceneId);
    return root;
}

}  // namespace engine
