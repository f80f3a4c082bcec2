#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/scene/SceneManager.h"
#include "game/core/LevelController.h"
#include "game/core/SceneReference.h"
#include "game/core/TransitionController.h"

// Owns the sequence of levels: the current level's index (saved whenever it changes), every
// fade-covered scene change, and the loaded scene's level script. Once the player has chosen
// where to go, that is the one scene change under way: later requests are refused, except a
// choice that calls it off first (the pause menu's way out).
class GameController : public engine::Component {
public:
    static inline engine::Handle<GameController> instance;

    engine::Handle<TransitionController> transitionController;
    std::vector<SceneReference> scenes;
    std::vector<SceneReference> creditScenes;

    int CurrentSceneIndex() const { return _currentSceneIndex; }
    void SetCurrentSceneIndex(int value);
    LevelController* currentLevelController() const { return currentLevelController_.get(); }
    // A fade-covered change is running, or a scene is queued to load at the end of this frame.
    bool isLoading() const;

    void LoadNextLevel();
    void LoadPreviousLevel();
    void LoadFirstLevel();
    void LoadLevelByName(const std::string& sceneName);
    void LoadRestartScene() { LoadLevelByName("Restart"); }
    void LoadCredits() { LoadLevelByName("Credits"); }
    void LoadMenu() { LoadLevelByName("MainMenu"); }
    void RestartFromLastSavedLevel();
    bool CanPlayerEnterNextLevel();
    // Stops the change under way: its fades, its load if the scene has not arrived yet (the
    // level index and save go back), and uncovers the screen.
    void CancelPendingLoad();
    // Calls off any change under way and loads `sceneName` at once, without a fade.
    void GoToSceneNow(const std::string& sceneName);

    void Fields(engine::FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;
    void Actions(engine::ActionList& a) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    struct PendingLoad {
        std::string sceneName;
        int indexBefore = 0;
        bool arrived = false;  // the scene has loaded; only the fade-in is left
    };

    void Load(const std::string& sceneName, int indexBefore);
    void EndLoad(bool loaded);
    void SaveCurrentLevel();
    // The index a change is about to reach; saved when its scene has loaded.
    void MoveIndexForChange(int value);
    int GetSceneIndexByName(const std::string& sceneName) const;
    bool IsCreditsScene(const std::string& sceneName) const;
    bool IsLevel(const std::string& sceneName) const;
    void SetLevelController();
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
    bool IsInstance() const { return instance.get() == this; }

    int _currentSceneIndex = 0;
    bool saveWhenLoaded_ = false;  // the index moved during a scene change; saved when it lands
    std::optional<PendingLoad> pendingLoad_;
    engine::Handle<LevelController> currentLevelController_;
    engine::SubscriptionId sceneLoadedSubscription_ = 0;
};
