/*
 * Handles a use of the recipe object in one of two ways: a completed bowl goes to the inventory
 * and the recipe object is destroyed, or else the equipped ingredient is offered to the recipe.
 */
#include "game/player/PlayerRecipeHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/player/Inventory.h"
#include "game/player/Player.h"
#include "game/world/CerealIngredient.h"
#include "game/world/CerealRecipe.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(PlayerRecipeHandler);

void PlayerRecipeHandler::OnInteractionOccurred(IInteractable* interactable) {
    auto* recipe = interactable->gameObject()->GetComponent<CerealRecipe>();
    if (!recipe || !player || !player->inventory) return;
    Inventory& inventory = *player->inventory;
    if (IInventoryItem* bowl = recipe->GetCompletedBowl()) {
        inventory.Add(bowl, true);
        // The counter's work is done whether or not the bowl fitted in the inventory.
        engine::Rt().Destroy(recipe->gameObject());
        return;
    }
    IInventoryItem* equipped = inventory.GetEquippedItem();
    auto* ingredient = equipped ? equipped->gameObject()->GetComponent<CerealIngredient>() : nullptr;
    if (!ingredient) return;
    // A returned value is the reason for a refusal and leaves the item in hand; only an accepted
    // ingredient is used up.
    if (auto refusal = recipe->AddIngredient(ingredient->ingredientType)) engine::Log::Error(*refusal);
    else inventory.DestroyCurrent();
}
