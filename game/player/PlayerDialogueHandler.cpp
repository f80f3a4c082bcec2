/*
 * Puts the player into the CONVERSATION state and hands the speaker's lines, name and camera
 * position to the scene's dialogue box. Interactables without a Speaker are ignored.
 */
#include "game/player/PlayerDialogueHandler.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "game/dialogue/DialogueBoxController.h"
#include "game/player/Player.h"

REGISTER_COMPONENT(PlayerDialogueHandler);

void PlayerDialogueHandler::OnInteractionOccurred(IInteractable* interactable) {
    if (auto* speaker = interactable->gameObject()->GetComponent<Speaker>()) ForceDialogue(speaker);
}

void PlayerDialogueHandler::ForceDialogue(Speaker* speaker) {
    if (!player || !speaker) return;
    player->fsm.SetCurrentState(PlayerStates::PlayerFSMStateType::CONVERSATION);
    DialogueBoxController* box = DialogueBoxController::instance.get();
    if (!box) {
        engine::Log::Error("No dialogue box in this scene");
        return;
    }
    // A speaker without a dialogue gets this empty list instead of a null access; being static, it
    // outlives the call.
    static const std::vector<std::string> none;
    box->StartDialogue(speaker->dialogue ? speaker->dialogue->dialogue : none, 0, speaker->speakerName,
                       speaker->cameraPosition.get());
}
