#pragma once
#include "game/dialogue/Speaker.h"
#include "game/player/PlayerInteractionHandler.h"

// Talking: a used speaker starts a conversation.
class PlayerDialogueHandler : public PlayerInteractionHandler {
public:
    void OnInteractionOccurred(IInteractable* interactable) override;
    // Starts a conversation without an interaction (level scripts, seated scenes).
    void ForceDialogue(Speaker* speaker);
};
