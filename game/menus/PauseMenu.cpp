/*
 * Stops and restarts the game around a pause panel, and leads from there to the main menu. Key
 * presses and loss of focus both end in Update, which chooses between Pause and Resume; the
 * panel's buttons call Resume and Menu directly. The paused flag tells which state holds, while
 * leaving_ is set once on the way out and shuts off Update and further choices. Pause and Resume
 * mirror each other, so a step added to one usually needs its opposite in the other.
 */
#include "game/menus/PauseMenu.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/AdKit.h"
#include "engine/render/VideoPlayer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameController.h"
#include "game/menus/SettingsMenu.h"
#include "game/player/Player.h"
#include "game/player/PlayerInput.h"

REGISTER_COMPONENT(PauseMenu);

using engine::Handle;
using engine::Rt;

namespace {
engine::Label* FirstCaption(engine::Button* button) {
    return button ? button->gameObject()->GetComponentInChildren<engine::Label>(true) : nullptr;
}

engine::Button* ButtonNamed(const char* name) {
    engine::GameObject* go = Rt().Find(name);
    return go ? go->GetComponent<engine::Button>() : nullptr;
}

// Leaving for the menu wins over a door or a death whose scene change is under way.
void GoToMainMenu() {
    if (auto* gc = GameController::instance.get()) gc->GoToSceneNow("MainMenu");
    else Rt().scenes().LoadScene("MainMenu");
}

engine::Sequence ExitToMenu(Handle<TransitionController> fades) {
    // The time scale is global, so it is restored before the fade and the scene change; otherwise
    // the main menu would start with time still frozen.
    Rt().time.timeScale = 1;
    if (fades) co_await fades->FadeIn(0, 0);
    GoToMainMenu();
}
}  // namespace

void PauseMenu::Fields(engine::FieldVisitor& v) {
    v.Field("transitionController", transitionController);
    v.Field("pauseMenuUI", pauseMenuUI);
}

void PauseMenu::Actions(engine::ActionList& a) {
    a.Add("Resume", [this] { Resume(); });
    a.Add("Menu", [this] { Menu(); });
    a.Add("QuitGame", [this] { QuitGame(); });
}

void PauseMenu::Awake() {
    // Asked for here and carried out in Update, once the panel is set up.
    Rt().appEvents.Subscribe(this, [this](engine::AppEvent e) {
        if (e == engine::AppEvent::FocusLost || e == engine::AppEvent::EnteringBackground) pauseWanted_ = true;
    });
}

void PauseMenu::Start() {
    player = Rt().FindObjectOfType<Player>();
    // Captions inside the panel, which starts hidden, are not collected: as the menu always did.
    menuButtons.clear();
    for (MenuButtonText* caption : Rt().FindObjectsOfType<MenuButtonText>()) menuButtons.emplace_back(caption);
    if (!pauseMenuUI) {
        engine::Log::Error("PauseMenu on " + name() + " has no pause panel");
        // Without a panel the buttons, title and settings stay unset. The other methods test these
        // handles before using them, so pausing still freezes time and sound.
        return;
    }
    // The panel is shown while its parts are looked up by name and captioned, and hidden again
    // before Start ends.
    pauseMenuUI->SetActive(true);
    // The title is found by position: first child, its first child, then that one's third child.
    // Reordering the objects in the scene breaks this, and a null on the way leaves pauseTitle
    // null.
    engine::Transform* first = transform()->GetChild(0);
    engine::Transform* second = first ? first->GetChild(0) : nullptr;
    engine::Transform* titleHolder = second ? second->GetChild(2) : nullptr;
    pauseTitle = titleHolder ? titleHolder->gameObject()->GetComponent<engine::Label>() : nullptr;
    resumeButton = ButtonNamed("ResumeButton");
    menuButton = ButtonNamed("QuitButton");
    if (auto* c = FirstCaption(resumeButton.get())) c->text = "返回游戏";
    if (auto* c = FirstCaption(menuButton.get())) c->text = "主界面";
    if (pauseTitle) pauseTitle->text = "暂停";
    pauseMenuUI->SetActive(false);
    if (resumeButton) resumeButton->onClick.Subscribe(this, &PauseMenu::Resume);
    if (menuButton) menuButton->onClick.Subscribe(this, &PauseMenu::Menu);
    settings_ = GetComponentInChildren<SettingsMenu>(true);
}

void PauseMenu::Update() {
    if (leaving_) return;
    engine::InputActions* input = PlayerInput::ins() ? PlayerInput::ins()->Player() : nullptr;
    // Open settings take the key themselves, whichever of us runs first this frame.
    bool settingsOpen = settingsWereOpen_ || (settings_ && settings_->isOpen());
    if (input && input->WasPressedThisFrame("Pause") && !settingsOpen) {
        // The pause key closes the menu again, as on the desktop; the touch button only opens it.
        if (paused && !input->WasTouchedThisFrame("Pause")) Resume();
        else Pause();
    }
    // Sent away from the game: it waits, paused, until the player chooses to go on.
    if (pauseWanted_ && !paused) Pause();
    // Cleared even when already paused, so losing focus during a pause doesn't open the menu again
    // right after Resume.
    pauseWanted_ = false;
}

// Taken after every Update. If the settings close on the pause key before this menu's Update runs,
// isOpen() is already false, but this still says true and the same press doesn't resume the game.
void PauseMenu::LateUpdate() { settingsWereOpen_ = settings_ && settings_->isOpen(); }

void PauseMenu::Pause() {
    if (pauseMenuUI) pauseMenuUI->SetActive(true);
    if (player) {
        player->SetMouseLook(false);
        player->PauseInput(true);
    }
    Rt().time.timeScale = 0;
    // This reaches the sources that exist now; a button's hover or click sound played afterwards
    // is still heard.
    for (engine::AudioSource* s : Rt().FindObjectsOfType<engine::AudioSource>()) s->Pause();
    if (auto* video = Rt().FindObjectOfType<engine::VideoPlayer>()) video->Pause();
    paused = true;
    Rt().adKit().ShowWhiteAd();
}

void PauseMenu::Resume() {
    if (leaving_) return;
    if (pauseMenuUI) pauseMenuUI->SetActive(false);
    if (player) {
        player->SetMouseLook(true);
        player->PauseInput(false);
    }
    Rt().time.timeScale = 1;
    // Puts the gathered captions back to their default look and drops the UI selection if one of
    // their buttons holds it.
    for (auto& caption : menuButtons)
        if (caption) caption->ResetButton();
    for (engine::AudioSource* s : Rt().FindObjectsOfType<engine::AudioSource>()) s->UnPause();
    if (auto* video = Rt().FindObjectOfType<engine::VideoPlayer>()) video->Play();
    paused = false;
    Rt().adKit().ShowBlackAd();
}

// Leaves at once, without the fade that QuitGame waits for.
void PauseMenu::Menu() {
    if (leaving_) return;
    leaving_ = true;
    Rt().time.timeScale = 1;
    GoToMainMenu();
}

// Despite the name this goes to the main menu, not out of the program. The fade may take several
// frames, so the buttons are disabled as well as leaving_ being set.
void PauseMenu::QuitGame() {
    if (leaving_) return;
    leaving_ = true;
    for (auto& caption : menuButtons)
        if (caption && caption->associatedButton) caption->associatedButton->interactable = false;
    for (auto* button : {resumeButton.get(), menuButton.get()})
        if (button) button->interactable = false;
    StartSequence(ExitToMenu(transitionController));
}
