#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/scene/SceneManager.h"
#include "game/core/LevelController.h"
#include "game/core/SceneReference.h"
#include "game/core/TransitionController.h"

// Owns the sequence of levels: the current level's index (saved whenever it changes), every
// fade-covered scene change (one at a time), and the loaded scene's level script.
class GameController : public engine::Component {
public:
    static inline engine::Handle<GameController> instance;

    engine::Handle<TransitionController> transitionController;
    std::vector<SceneReference> scenes;
    std::vector<SceneReference> creditScenes;

    int CurrentSceneIndex() const { return _currentSceneIndex; }
    void SetCurrentSceneIndex(int value);
    LevelController* currentLevelController() const { return currentLevelController_.get(); }
    bool isLoading() const { return isLoadingNextScene; }

    void LoadNextLevel();
    void LoadPreviousLevel();
    void LoadFirstLevel();
    void LoadLevelByName(const std::string& sceneName);
    void LoadRestartScene() { LoadLevelByName("Restart"); }
    void LoadCredits() { LoadLevelByName("Credits"); }
    void LoadMenu() { LoadLevelByName("MainMenu"); }
    void RestartFromLastSavedLevel();
    bool CanPlayerEnterNextLevel();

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
    void Load(const std::string& sceneName, int indexBefore);
    int GetSceneIndexByName(const std::string& sceneName) const;
    bool IsCreditsScene(const std::string& sceneName) const;
    bool IsLevel(const std::string& sceneName) const;
    void SetLevelController();
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
    bool IsInstance() const { return instance.get() == this; }

    int _currentSceneIndex = 0;
    bool isLoadingNextScene = false;
    engine::Handle<LevelController> currentLevelController_;
    engine::SubscriptionId sceneLoadedSubscription_ = 0;
};
