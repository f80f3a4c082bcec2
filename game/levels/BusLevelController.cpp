/*
 * Runs a scene that plays itself. Start freezes the player, clears the touch controls, sets the
 * bus going and forbids skipping, then hands over to a timed sequence. That sequence forces the
 * driver's dialogue and later asks the game controller for the credits.
 */
#include "game/levels/BusLevelController.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchLookArea.h"
#include "engine/ui/TouchStick.h"
#include "engine/scene/Registry.h"
#include "game/core/GameController.h"
#include "game/dialogue/DialogueBoxController.h"
#include "game/player/PlayerDialogueHandler.h"

REGISTER_COMPONENT(BusLevelController);

using PlayerStates::PlayerFSMStateType;

void BusLevelController::Fields(engine::FieldVisitor& v) {
    v.Field("player", player, engine::Required);
    v.Field("bus", bus, engine::Required);
    v.Field("busSpeaker", busSpeaker, engine::Required);
}

PlayerFSMStateType BusLevelController::GetNextPlayerSittingState() {
    // Still returns a valid state, so a caller gets a motionless player along with the logged
    // error.
    engine::Log::Error("BusLevelController has no seats; the player stays frozen");
    return PlayerFSMStateType::FROZEN;
}

// The ride cannot be steered: of the touch controls only the pause button stays on screen.
void BusLevelController::HideTouchControls() {
    for (auto* button : engine::Rt().FindObjectsOfType<engine::TouchButton>())
        if (button->control != kPauseControl) button->gameObject()->SetActive(false);
    for (auto* stick : engine::Rt().FindObjectsOfType<engine::TouchStick>()) stick->gameObject()->SetActive(false);
    for (auto* area : engine::Rt().FindObjectsOfType<engine::TouchLookArea>()) area->gameObject()->SetActive(false);
}

void BusLevelController::Start() {
    if (player) player->fsm.SetCurrentState(PlayerFSMStateType::FROZEN);
    HideTouchControls();
    if (bus) bus->StartBus();
    // Without skipping, the player cannot press past the driver's line, and the timing below stays
    // in charge.
    if (auto* box = DialogueBoxController::instance.get()) box->SetSkipAllowance(false);
    else engine::Log::Error("BusLevelController: no dialogue box in this scene");
    StartSequence(ForceDriverDialogue());
}

engine::Sequence BusLevelController::ForceDriverDialogue() {
    co_await engine::Wait(kDriverDelay);
    if (player && player->playerDialogueHandler) player->playerDialogueHandler->ForceDialogue(busSpeaker.get());
    // Counted from the moment the dialogue is forced, not from its end: with 4 and 4 the credits
    // are asked for about 8 seconds after the start, however long the lines are.
    co_await engine::Wait(kCreditsDelay);
    if (GameController* gc = GameController::instance.get()) gc->LoadCredits();
    else engine::Log::Error("BusLevelController: no game controller to roll the credits");
}
