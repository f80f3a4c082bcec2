#pragma once
#include "game/player/PlayerInteractionHandler.h"

// The shop counter: money put down pays for the cereal.
class PlayerRegisterHandler : public PlayerInteractionHandler {
public:
    void OnInteractionOccurred(IInteractable* interactable) override;
};
