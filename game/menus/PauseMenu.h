#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Widgets.h"
#include "game/core/TransitionController.h"
#include "game/menus/MenuButtonText.h"

class Player;
class SettingsMenu;

// Every level's pause menu: freezes time, pauses every sound and the video, frees the mouse and
// keeps the player from acting. Opened by the pause action or when the game is sent away.
class PauseMenu : public engine::Component {
public:
    engine::Handle<TransitionController> transitionController;
    std::vector<engine::Handle<MenuButtonText>> menuButtons;
    engine::Handle<engine::GameObject> pauseMenuUI;
    engine::Handle<Player> player;
    bool paused = false;
    engine::Handle<engine::Label> pauseTitle;
    engine::Handle<engine::Button> resumeButton;
    engine::Handle<engine::Button> menuButton;

    void Pause();
    void Resume();
    void Menu();
    void QuitGame();

    void Fields(engine::FieldVisitor& v) override;
    void Actions(engine::ActionList& a) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    engine::Handle<SettingsMenu> settings_;
    bool settingsWereOpen_ = false;  // at the end of the last frame
    bool pauseWanted_ = false;
    bool leaving_ = false;  // on the way to the main menu: nothing else is taken
};
