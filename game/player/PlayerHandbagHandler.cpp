/*
 * Takes the money out of a used Purse and adds it to the inventory with the pick-up sound. Getting
 * no money, or money that is no inventory item, logs an error and adds nothing.
 */
#include "game/player/PlayerHandbagHandler.h"

#include "engine/core/Log.h"
#include "game/player/Inventory.h"
#include "game/player/Player.h"
#include "game/world/Purse.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(PlayerHandbagHandler);

void PlayerHandbagHandler::OnInteractionOccurred(IInteractable* interactable) {
    auto* purse = interactable->gameObject()->GetComponent<Purse>();
    if (!purse || !player) return;
    engine::GameObject* money = purse->TakeMoney();
    IInventoryItem* item = money ? money->GetComponent<IInventoryItem>() : nullptr;
    if (!item) {
        engine::Log::Error("Money is not of IInventoryItem type");
        return;
    }
    if (player->inventory) player->inventory->Add(item, true);
}
