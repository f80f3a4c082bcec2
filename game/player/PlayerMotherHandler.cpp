/*
 * Offers the equipped item to the used mother object if it carries the bowl's tag, and removes it
 * only when InteractUsingItem returns true.
 */
#include "game/player/PlayerMotherHandler.h"

#include "engine/scene/Registry.h"
#include "game/characters/MotherInteractableHandler.h"
#include "game/player/Inventory.h"
#include "game/player/Player.h"

REGISTER_COMPONENT(PlayerMotherHandler);

void PlayerMotherHandler::OnInteractionOccurred(IInteractable* interactable) {
    auto* mother = interactable->gameObject()->GetComponent<MotherInteractableHandler>();
    if (!mother || !player || !player->inventory) return;
    Inventory& inventory = *player->inventory;
    IInventoryItem* equipped = inventory.GetEquippedItem();
    if (!equipped) return;
    // Read before the hand-over, so the removal below uses the slot that was equipped then.
    int index = inventory.GetEquippedItemIndex();
    if (index < 0 || !equipped->gameObject()->CompareTag("Bowl_Complete_Bonkeroo")) return;
    if (mother->InteractUsingItem(equipped)) inventory.Remove(index, true);
}
