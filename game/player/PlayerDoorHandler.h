#pragma once
#include "game/player/PlayerInteractionHandler.h"

// Doors: the exit door leads on when the level script agrees.
class PlayerDoorHandler : public PlayerInteractionHandler {
public:
    void OnInteractionOccurred(IInteractable* interactable) override;
};
