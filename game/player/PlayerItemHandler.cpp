/*
 * Adds the used object's inventory item to the player's inventory and switches off the object's
 * prompt only if Add succeeds, so an item that was not taken keeps offering itself.
 */
#include "game/player/PlayerItemHandler.h"

#include "engine/core/Log.h"
#include "game/player/Inventory.h"
#include "game/player/Player.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(PlayerItemHandler);

void PlayerItemHandler::OnInteractionOccurred(IInteractable* interactable) {
    auto* item = interactable->gameObject()->GetComponent<IInventoryItem>();
    if (!item || !player) return;
    engine::Log::Info("Trying to pickup " + item->gameObject()->name());
    auto* target = item->gameObject()->GetComponent<IInteractable>();
    if (target && player->inventory && player->inventory->Add(item, true)) target->ToggleInteractionPrompt(false);
}
