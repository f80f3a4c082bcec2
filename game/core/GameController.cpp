/*
 * Moves the game between scenes while keeping the level index and the saved level in step.
 * LoadNextLevel and its siblings check isLoading(), move the index and call Load, which records a
 * PendingLoad and runs LoadSequence: fade out, load, fade in, then EndLoad. During such a change
 * the save waits for OnSceneLoaded, signalled by saveWhenLoaded_. A refused load, or a cancel
 * before the scene arrives, restores the index from indexBefore. LoadFirstLevel and GoToSceneNow
 * load directly, with neither fades nor a PendingLoad.
 */
#include "game/core/GameController.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/Registry.h"
#include "game/core/SaveManager.h"

REGISTER_COMPONENT(GameController);

using engine::Handle;
using engine::Log;
using engine::Rt;
using engine::Sequence;

namespace {
// Runs the fade-covered load; holds handles, since either controller may be destroyed.
Sequence LoadSequence(Handle<TransitionController> fades, std::string sceneName, std::function<void(bool)> done) {
    if (fades) co_await fades->FadeOut(0, 1);
    bool loaded = Rt().scenes().LoadScene(sceneName);
    // Tested again because the transition controller may have gone while the sequence waited.
    if (fades) co_await fades->FadeIn(0, 0);
    // Reported only after the fade-in, so new requests stay refused until the screen is clear
    // again.
    done(loaded);
}
}  // namespace

void GameController::Fields(engine::FieldVisitor& v) {
    v.Field("transitionController", transitionController);
    v.Field("scenes", scenes);
    v.Field("creditScenes", creditScenes);
}

void GameController::Validate(std::vector<std::string>& errors) const {
    if (scenes.empty()) errors.push_back("the list of level scenes is empty");
    if (!transitionController) errors.push_back("no transitionController set");
}

void GameController::Actions(engine::ActionList& a) {
    a.Add("LoadMenu", [this] { LoadMenu(); });
    a.Add("LoadNextLevel", [this] { LoadNextLevel(); });
    a.Add("RestartFromLastSavedLevel", [this] { RestartFromLastSavedLevel(); });
}

void GameController::Awake() {
    if (instance) {
        Rt().Destroy(gameObject());
        return;
    }
    instance = this;
    Rt().DontDestroyOnLoad(gameObject());
}

void GameController::OnEnable() {
    if (!IsInstance()) return;  // a duplicate on its way out listens to nothing
    sceneLoadedSubscription_ = Rt().scenes().sceneLoaded.Subscribe(
        this, [this](engine::Scene s, engine::LoadSceneMode m) { OnSceneLoaded(s, m); });
}

void GameController::OnDisable() {
    // Zero means not subscribed, as with a duplicate that OnEnable turned away; resetting it keeps
    // a second disable from unsubscribing twice.
    if (sceneLoadedSubscription_) Rt().scenes().sceneLoaded.Unsubscribe(sceneLoadedSubscription_);
    sceneLoadedSubscription_ = 0;
}

void GameController::Start() {
    // A scene outside the list gives index 0, the value already held, so starting there writes
    // nothing over the saved level.
    SetCurrentSceneIndex(GetSceneIndexByName(Rt().scenes().activeScene().name));
    SetLevelController();
}

void GameController::Update() {
    if (!Rt().devMode()) return;
    if (Rt().input().GetKeyDown(engine::KeyCode::N)) LoadNextLevel();
    if (Rt().input().GetKeyDown(engine::KeyCode::P)) LoadPreviousLevel();
}

void GameController::SetCurrentSceneIndex(int value) {
    if (value == _currentSceneIndex) return;
    if (value < 0 || value >= static_cast<int>(scenes.size())) return;
    _currentSceneIndex = value;
    // During a scene change the level is saved once the new scene has loaded: a crash in
    // between never leaves a saved level that did not load.
    saveWhenLoaded_ = true;
    if (!isLoading()) SaveCurrentLevel();
}

// Marks a save even when the index does not change, where SetCurrentSceneIndex would return early.
// A new game begun at index 0 therefore still replaces an older save naming a later level.
void GameController::MoveIndexForChange(int value) {
    if (value < 0 || value >= static_cast<int>(scenes.size())) return;
    _currentSceneIndex = value;
    saveWhenLoaded_ = true;
}

void GameController::SaveCurrentLevel() {
    saveWhenLoaded_ = false;
    SaveManager::SaveLevel(scenes[static_cast<size_t>(_currentSceneIndex)].sceneName);
}

// Unlisted names also give 0, so a result of 0 does not prove a match; IsLevel does.
int GameController::GetSceneIndexByName(const std::string& sceneName) const {
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].sceneName == sceneName) return static_cast<int>(i);
    return 0;
}

bool GameController::IsCreditsScene(const std::string& sceneName) const {
    for (auto& s : creditScenes)
        if (s.sceneName == sceneName) return true;
    return false;
}

bool GameController::IsLevel(const std::string& sceneName) const {
    for (auto& s : scenes)
        if (s.sceneName == sceneName) return true;
    return false;
}

// pendingLoad_ lasts from the request to the end of the fade-in; loadPending() covers loads made
// without one, as in LoadFirstLevel.
bool GameController::isLoading() const { return pendingLoad_.has_value() || Rt().scenes().loadPending(); }

void GameController::Load(const std::string& sceneName, int indexBefore) {
    if (isLoading()) return;
    // Set before the sequence starts, because EndLoad ignores a report when nothing is pending.
    pendingLoad_ = PendingLoad{sceneName, indexBefore};
    Log::Info("Changing scene to " + sceneName);
    if (!transitionController) Log::Warning("No transition controller: loading " + sceneName + " without fades");
    Handle<GameController> self(this);
    StartSequence(LoadSequence(transitionController, sceneName, [self](bool loaded) {
        if (self) self->EndLoad(loaded);
    }));
}

void GameController::EndLoad(bool loaded) {
    if (!pendingLoad_) return;
    // A refused scene must not leave the saved level pointing at it, nor the guard stuck.
    if (!loaded && _currentSceneIndex != pendingLoad_->indexBefore) {
        Log::Error("Could not load " + pendingLoad_->sceneName + "; staying at the level played before");
        // pendingLoad_ is still set here, so isLoading() holds and the index goes back without a
        // write; the moved index had not been saved. The reset below has to come after this.
        SetCurrentSceneIndex(pendingLoad_->indexBefore);
    }
    pendingLoad_.reset();
}

void GameController::CancelPendingLoad() {
    if (!pendingLoad_) return;
    StopAllSequences();  // the load is the only sequence this controller runs
    Log::Info("Scene change to " + pendingLoad_->sceneName + " called off");
    // Called off during the fade-out from level 2 to 3, the index returns to 2. Once the scene has
    // arrived, 3 is the level being played and already saved, so it stays.
    if (!pendingLoad_->arrived) SetCurrentSceneIndex(pendingLoad_->indexBefore);
    // The stopped sequence can no longer fade the screen in, so the cover has to be lifted here.
    if (transitionController) transitionController->Uncover();
    pendingLoad_.reset();
}

void GameController::GoToSceneNow(const std::string& sceneName) {
    // Has to come first: the direct load below skips the guard in Load, and a sequence left
    // running would go on to load its own scene.
    CancelPendingLoad();
    Rt().scenes().LoadScene(sceneName);
}

void GameController::LoadNextLevel() {
    if (isLoading()) return;
    int before = _currentSceneIndex;
    int next = _currentSceneIndex + 1;
    // Past the last level the game wraps round: with five levels, index 4 gives 5, which becomes
    // 0.
    if (next < 0 || next >= static_cast<int>(scenes.size())) {
        Log::Info("No more levels!");
        next = 0;
    }
    MoveIndexForChange(next);
    Load(scenes[static_cast<size_t>(next)].sceneName, before);
}

void GameController::LoadPreviousLevel() {
    if (isLoading()) return;
    // Unlike LoadNextLevel, going back does not wrap round.
    if (_currentSceneIndex == 0) {
        Log::Info("Already at the first level!");
        return;
    }
    int before = _currentSceneIndex;
    MoveIndexForChange(_currentSceneIndex - 1);
    Load(scenes[static_cast<size_t>(_currentSceneIndex)].sceneName, before);
}

void GameController::LoadLevelByName(const std::string& sceneName) {
    if (isLoading()) return;
    int before = _currentSceneIndex;
    // Load goes first so that isLoading() is already true when the index moves, which puts the
    // save off until the scene lands. Credits leave the index alone, keeping the player's place.
    Load(sceneName, before);
    if (!IsCreditsScene(sceneName)) SetCurrentSceneIndex(GetSceneIndexByName(sceneName));
}

void GameController::LoadFirstLevel() {
    if (scenes.empty() || isLoading()) return;
    // A new game starts progress afresh, wherever it is asked from.
    MoveIndexForChange(0);
    Rt().scenes().LoadScene(scenes.front().sceneName);
}

void GameController::RestartFromLastSavedLevel() {
    auto name = SaveManager::LoadLevel();
    Log::Info("Restarting saved level: " + name.value_or(""));
    // No save and a save naming an unlisted scene both end in LoadFirstLevel, so a name passed on
    // is one GetSceneIndexByName will find.
    if (name && !IsLevel(*name)) {
        Log::Error("The saved level \"" + *name + "\" is not a level of this game; starting from the first level");
        name.reset();
    }
    if (name) LoadLevelByName(*name);
    else LoadFirstLevel();
}

// Leaves the decision to the level script that SetLevelController last found; with none, the
// answer is no.
bool GameController::CanPlayerEnterNextLevel() {
    if (LevelController* lc = currentLevelController_.get()) return lc->CanEnterNextLevel();
    Log::Error("No LevelController assigned.");
    return false;
}

void GameController::SetLevelController() {
    currentLevelController_ = Rt().FindObjectOfType<LevelController>();
    if (!currentLevelController_) Log::Warning("No LevelController found in the scene!");
    else Log::Info("LevelController set for this scene.");
}

void GameController::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode) {
    if (pendingLoad_) pendingLoad_->arrived = true;
    // Levels entered directly (a new game, the credits' restart, back from the menu) move the
    // index too, so the next level is the one after the level being played.
    if (IsLevel(scene.name)) SetCurrentSceneIndex(GetSceneIndexByName(scene.name));
    // Catches the index already moved by MoveIndexForChange, for which the call above returned
    // early without saving.
    if (saveWhenLoaded_) SaveCurrentLevel();
    SetLevelController();
}
