#pragma once
#include "game/player/PlayerInteractionHandler.h"

// Mother's purse: the money in it goes into the inventory.
class PlayerHandbagHandler : public PlayerInteractionHandler {
public:
    void OnInteractionOccurred(IInteractable* interactable) override;
};
