#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Assets;
class GameObject;
class Component;

// Builds scene objects from scene or template JSON without waking them: every object and
// component is created first, then fields and references are set. Any error refuses the whole
// build and the staged objects are thrown away.
class SceneBuilder {
public:
    SceneBuilder(Assets& assets, std::string file);

    // A scene document: {"objects": [...], "render": {...}}.
    bool BuildScene(const nlohmann::json& doc);
    // One template object, as the root of a new hierarchy.
    bool BuildTemplate(const std::string& templateName);

    const std::vector<std::string>& errors() const { return errors_; }
    std::vector<std::unique_ptr<GameObject>> TakeObjects();
    GameObject* firstRoot() const;

private:
    struct PendingComponent {
        Component* component;
        const nlohmann::json* json;
        GameObject* contextRoot;  // null: paths are scene paths
        std::string where;
        bool fromInstance = false;  // a scene's "set" on a template instance: checked with the template
    };
    GameObject* BuildObject(const nlohmann::json& entry, GameObject* parent, GameObject* contextRoot,
                            const std::string& path, int depth, bool templateRoot = false);
    bool ExpandTemplate(const std::string& name, const nlohmann::json& overrides, GameObject* parent,
                        const std::string& path, int depth, GameObject*& out);
    void CollectInstanceFields(const nlohmann::json& set, GameObject* instance, GameObject* contextRoot,
                               const std::string& path);
    void ApplyTransform(const nlohmann::json& entry, GameObject* go, const std::string& where);
    void ApplyFields();
    GameObject* Resolve(const std::string& path, GameObject* contextRoot) const;

    Assets& assets_;
    std::string file_;
    std::vector<std::string> errors_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<PendingComponent> pending_;
    std::vector<std::shared_ptr<const nlohmann::json>> keepAlive_;
};

}  // namespace engine
