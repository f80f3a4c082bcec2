#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Event.h"

namespace engine {

class Runtime;
class GameObject;
class Transform;
struct TemplateAsset;

struct Scene {
    std::string name;
    int buildIndex = -1;
    int id = 0;
    bool IsValid() const { return buildIndex >= 0; }
};

enum class LoadSceneMode { Single };

struct BuildEntry {
    std::string name;
    std::string file;  // relative to the assets folder
};

// The build list and the active scene. A load is checked at once and carried out at the end
// of the frame; a scene that is not in the build list, or whose file is faulty, is refused and
// the current scene stays.
class SceneManager {
public:
    explicit SceneManager(Runtime& rt);
    ~SceneManager();

    const std::vector<BuildEntry>& buildList() const { return build_; }
    int BuildIndexOf(std::string_view name) const;  // -1 when not listed
    const Scene& activeScene() const { return active_; }

    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // Loads before the first frame (start-up, tests).
    bool LoadSceneNow(std::string_view name);

    // Validates a scene without running it: every error goes into `errors`.
    bool CheckScene(std::string_view name, std::vector<std::string>& errors);

    GameObject* InstantiateTemplate(const TemplateAsset& tmpl, const glm::vec3& position, const glm::quat& rotation,
                                    Transform* parent);
    // At the position and rotation written in the template itself.
    GameObject* InstantiateTemplate(const TemplateAsset& tmpl, Transform* parent = nullptr);

    Event<Scene, LoadSceneMode> sceneLoaded;

    // Runtime: carries out a load asked for during the frame.
    void ProcessPendingLoad();
    bool loadPending() const { return pending_ != nullptr; }

private:
    struct Prepared;
    std::unique_ptr<Prepared> Prepare(std::string_view name, std::vector<std::string>& errors);
    void Apply(std::unique_ptr<Prepared> p);
    bool LoadBuildList();
    GameObject* Spawn(const TemplateAsset& tmpl, const std::optional<std::pair<glm::vec3, glm::quat>>& pose,
                      Transform* parent);

    Runtime& rt_;
    std::vector<BuildEntry> build_;
    Scene active_;
    int nextId_ = 1;
    std::unique_ptr<Prepared> pending_;
};

}  // namespace engine
