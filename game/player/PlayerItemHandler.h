#pragma once
#include "game/player/PlayerInteractionHandler.h"

// Picking things up: a taken item stops offering itself.
class PlayerItemHandler : public PlayerInteractionHandler {
public:
    void OnInteractionOccurred(IInteractable* interactable) override;
};
