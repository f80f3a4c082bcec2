/*
 * Starts the menu's music and its flickering light, and passes the player's choice on to the
 * GameController. Continue and NewGame both call HoldButtons first, which turns the buttons off
 * and lists them in heldButtons_. While that list has entries a second choice is ignored, and
 * Update empties it once no load is under way.
 */
#include "game/menus/MainMenuController.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/AdKit.h"
#include "engine/scene/Registry.h"
#include "game/core/GameController.h"
#include "game/core/SaveManager.h"

REGISTER_COMPONENT(MainMenuController);

using engine::Rt;
using engine::Wait;

void MainMenuController::Fields(engine::FieldVisitor& v) {
    v.Field("continueButton", continueButton);
    v.Field("songMenu", songMenu);
    v.Field("lightSource", lightSource);
}

void MainMenuController::Actions(engine::ActionList& a) {
    a.Add("Continue", [this] { Continue(); });
    a.Add("NewGame", [this] { NewGame(); });
    a.Add("Quit", [this] { Quit(); });
}

void MainMenuController::Start() {
    // Without a saved level there is nothing to continue, so the button is off from the start.
    if (!SaveManager::LoadLevel() && continueButton) continueButton->interactable = false;
    if (songMenu) songMenu->Play();
    StartSequence(Flicker());
}

engine::Sequence MainMenuController::Flicker() {
    // Runs until the scene is left: the sequence dies with this component.
    co_await Wait(Rt().random.Range(0.1f, 2.0f));
    // Each dark and each lit spell draws its own length between 0.1 and 2 seconds, so the flicker
    // has no steady beat.
    while (true) {
        if (lightSource) lightSource->setEnabled(false);
        co_await Wait(Rt().random.Range(0.1f, 2.0f));
        if (lightSource) lightSource->setEnabled(true);
        co_await Wait(Rt().random.Range(0.1f, 2.0f));
    }
}

void MainMenuController::Update() {
    // A choice whose scene change was refused gives the buttons back.
    GameController* gc = GameController::instance.get();
    if (heldButtons_.empty() || (gc && gc->isLoading())) return;
    for (auto& button : heldButtons_)
        if (button) button->interactable = true;
    heldButtons_.clear();
}

void MainMenuController::HoldButtons() {
    // Buttons already off are passed over and not listed. That way Continue, disabled for want of
    // a save, stays off when Update gives the others back.
    for (engine::Button* button : Rt().FindObjectsOfType<engine::Button>())
        if (button->interactable) {
            button->interactable = false;
            heldButtons_.emplace_back(button);
        }
}

void MainMenuController::Continue() {
    if (!heldButtons_.empty()) return;
    GameController* gc = GameController::instance.get();
    if (!gc) {
        engine::Log::Error("No GameController to continue the game");
        return;
    }
    HoldButtons();
    gc->RestartFromLastSavedLevel();
}

void MainMenuController::NewGame() {
    if (!heldButtons_.empty()) return;
    if (auto* gc = GameController::instance.get()) {
        HoldButtons();
        gc->LoadFirstLevel();
    } else {
        engine::Log::Error("No GameController to start a new game");
    }
    Rt().adKit().ShowBoxAd();
    Rt().adKit().ShowBlackAd();
}

void MainMenuController::Quit() { Rt().Quit(); }
