#pragma once
#include "game/player/PlayerInteractionHandler.h"

// The counter where a bowl is made: feed it ingredients, take the finished bowl.
class PlayerRecipeHandler : public PlayerInteractionHandler {
public:
    void OnInteractionOccurred(IInteractable* interactable) override;
};
