/*
 * Runs the player's side of a conversation. Enter shows the dialogue box, subscribes to its end
 * and starts easing the camera back to its normal place; Update turns presses of the interact
 * action into skipped lines; Exit hides the box and drops the subscription. The end of the
 * dialogue switches the state machine to IDLE.
 */
#include "game/player/states/ConversationPlayerState.h"

#include "game/dialogue/DialogueBoxController.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerInteractor.h"
#include "game/player/PlayerMovement.h"

void ConversationPlayerState::Enter() {
    // Enabled but blank, so the interact touch button stays up for skipping lines.
    if (_player.playerInteractor) _player.playerInteractor->ShowInteractionPrompt(InteractPrompt::empty());
    if (auto* box = DialogueBoxController::instance.get()) box->ShowDialogueBox();
    // Bound to the player: a scene left mid-conversation leaves nothing behind in the list.
    subscription_ = DialogueBoxController::OnDialogueEnded.Subscribe(&_player, [this] { OnDialogueEnded(); });
    if (_player.playerMovement) _player.StartSequence(_player.playerMovement->ResetCameraPosition());
}

void ConversationPlayerState::Update() {
    engine::InputActions* input = PlayerInput::ins() ? PlayerInput::ins()->Player() : nullptr;
    if (input && input->WasPressedThisFrame("GInteract"))
        if (auto* box = DialogueBoxController::instance.get()) box->SkipLine();
    // Repeated on each update, so the blank prompt comes back if something else has changed or
    // hidden it.
    if (_player.playerInteractor) _player.playerInteractor->ShowInteractionPrompt(InteractPrompt::empty());
}

void ConversationPlayerState::Exit() {
    if (auto* box = DialogueBoxController::instance.get()) box->HideDialogueBox();
    DialogueBoxController::OnDialogueEnded.Unsubscribe(subscription_);
}

void ConversationPlayerState::OnDialogueEnded() { m_fsm.SetCurrentState(PlayerStates::PlayerFSMStateType::IDLE); }
