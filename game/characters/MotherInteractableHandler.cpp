/*
 * Passes a used item on to the listeners while interaction is switched on, and refuses it
 * otherwise.
 */
#include "game/characters/MotherInteractableHandler.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(MotherInteractableHandler);

bool MotherInteractableHandler::InteractUsingItem(IInventoryItem* item) {
    if (!interactable) return false;
    OnInteractionOccurred.Raise(item);
    return true;
}
