#pragma once
#include "game/player/PlayerInteractionHandler.h"

// Handing mother the bowl of Bonkeroo she waits for.
class PlayerMotherHandler : public PlayerInteractionHandler {
public:
    void OnInteractionOccurred(IInteractable* interactable) override;
};
