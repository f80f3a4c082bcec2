#pragma once
#include "engine/core/Component.h"
#include "game/core/Interaction.h"

class Player;

// Base of the player's handlers: each reacts to the interactions meant for its kind of object.
class PlayerInteractionHandler : public engine::Component {
public:
    virtual void OnInteractionOccurred(IInteractable* interactable) = 0;

protected:
    void Awake() override;
    void OnDestroy() override;
    engine::Handle<Player> player;

private:
    void Forward(IInteractable* interactable) { OnInteractionOccurred(interactable); }
};
