#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/InstanceRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/SequenceRunner.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"
#include "engine/platform/AppEvent.h"
#include "engine/platform/DisplayMode.h"
#include "engine/text/StringTable.h"

namespace engine {

class SceneManager;
class Assets;
class KeyValueStore;
class Input;
class InputActions;
class EventSystem;
class AudioSystem;
class Navigation;
class PhysicsWorld;
class IAdKit;
struct RenderSettings;
class ScreenEffects;
struct TemplateAsset;

struct RuntimeConfig {
    std::filesystem::path assetsDir;   // holds build.json, scenes/, templates/, ...
    std::filesystem::path dataDir;     // where the key/value store lives
    std::vector<std::filesystem::path> fallbackAssetsDirs;  // searched after assetsDir
    std::filesystem::path soundsDir;   // the built clips (<name>.wav); empty: beside the recipes
    std::filesystem::path modelsDir;   // the built models (<name>.gltf); empty: assets/models only
    uint64_t seed = 5489u;
    bool devMode = false;              // development keys (the authoring-editor behaviour)
};

// The runtime: owns scene objects, runs the frame, and holds the services game code reaches.
class Runtime {
    RuntimeConfig config_;  // first: the members below are built from it

public:
    static constexpr int kPersistentScene = -1;

    explicit Runtime(RuntimeConfig config);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* CurrentOrNull();

    // One frame of `realDeltaTime` seconds of real (unscaled) time.
    void Step(double realDeltaTime);

    GameObject* CreateObject(std::string name);
    GameObject* Instantiate(const TemplateAsset& tmpl, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    // Takes effect at the end of the frame, or after `delay` seconds of game time.
    void Destroy(Object* target, float delay = 0);
    void DontDestroyOnLoad(GameObject* go);

    GameObject* Find(std::string_view nameOrPath) const;
    // Every T in creation order, those of active objects only unless asked; from the registry.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        auto live = instances_.Live<T>();
        for (auto it = live.begin(); it != live.end(); ++it)
            if (includeInactive || it.component()->gameObject()->activeInHierarchy()) out.push_back(*it);
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto live = instances_.Live<T>();
        for (auto it = live.begin(); it != live.end(); ++it)
            if (includeInactive || it.component()->gameObject()->activeInHierarchy()) return *it;
        return nullptr;
    }
    std::vector<GameObject*> Objects() const;
    size_t ObjectCount() const;

    void AddSubsystem(Subsystem* s) { subsystems_.push_back(s); }
    void RemoveSubsystem(Subsystem* s);

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool devMode() const { return config_.devMode; }
    const RuntimeConfig& config() const { return config_; }

    Time time;
    Random random;
    SequenceRunner sequences;
    // Components by type (every camera, every enabled renderer), kept as they come and go.
    InstanceRegistry& instances() const { return instances_; }
    DisplayMode display;
    StringTable strings;
    // Raised by the platform, before the frame, when the window loses or gains focus or the app
    // goes to the background and back; the game decides what that means.
    Event<AppEvent> appEvents;

    SceneManager& scenes() { return *scenes_; }
    Assets& assets() { return *assets_; }
    KeyValueStore& store() { return *store_; }
    Input& input() { return *input_; }
    InputActions& actions() { return *actions_; }
    EventSystem& ui() { return *ui_; }
    AudioSystem& audio() { return *audio_; }
    Navigation& navigation() { return *navigation_; }
    PhysicsWorld& physics() { return *physics_; }
    RenderSettings& renderSettings() { return *renderSettings_; }
    ScreenEffects& screenEffects() { return *screenEffects_; }
    IAdKit& adKit() { return *adKit_; }
    void SetAdKit(std::shared_ptr<IAdKit> kit);

    // Used by GameObject, Component and the scene loader.
    bool IsLive(const GameObject* go) const { return go->sceneId_ != kStaging && go->alive(); }
    void Adopt(std::vector<std::unique_ptr<GameObject>> objects, int sceneId);
    void AdoptComponent(Component* c);
    void Activate(GameObject* go);
    void Deactivate(GameObject* go);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void UnloadScene(int sceneId);
    void DestroyImmediate(Object* target);

    static constexpr int kStaging = -2;

private:
    void RunFixedSteps(double scaledDeltaTime);
    void RunStarts();
    // One frame hook (Update, FixedUpdate or LateUpdate) on every started, active, enabled
    // component that has it.
    void Tick(unsigned char hook, void (Component::*call)());
    static bool MarkedForDestroy(const Component* c);
    void ProcessDestroys();
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void Compact();

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation (scene) order; null once destroyed
    mutable InstanceRegistry instances_;  // also the update order; lists for a type are made when first asked
    std::vector<Handle<Component>> startQueue_;
    std::vector<Handle<Object>> destroyQueue_;
    struct Delayed {
        Handle<Object> target;
        double at;
    };
    std::vector<Delayed> delayed_;
    std::vector<Subsystem*> subsystems_;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    bool compactPending_ = false;

    std::unique_ptr<Assets> assets_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<InputActions> actions_;
    std::unique_ptr<EventSystem> ui_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<RenderSettings> renderSettings_;
    std::unique_ptr<ScreenEffects> screenEffects_;
    std::shared_ptr<IAdKit> adKit_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Navigation> navigation_;  // after scenes_: it listens to scene loads
};

// Short forms for game code.
inline Runtime& Rt() { return Runtime::Current(); }
inline const Time& GameTime() { return Runtime::Current().time; }

}  // namespace engine
