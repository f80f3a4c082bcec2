/*
 * Supplies what carried things share: the type check, the collider lookup and a prompt that
 * follows the interactable switch.
 */
#include "game/world/CarriedThing.h"

#include "engine/core/Log.h"

void CarriedThing::Validate(std::vector<std::string>& errors) const {
    // Relies on MILK and WEAPON being the lowest and highest values; a type added after WEAPON
    // would be reported until this check is widened.
    if (inventoryItemType < InventoryItemType::MILK || inventoryItemType > InventoryItemType::WEAPON)
        errors.push_back("inventoryItemType must be 0 to 5");
}

void CarriedThing::Awake() { _boxCollider = GetComponent<engine::BoxCollider>(); }

// A thing handed over before it was ever active has not cached its collider yet.
engine::BoxCollider* CarriedThing::boxCollider() const {
    return _boxCollider ? _boxCollider.get() : GetComponent<engine::BoxCollider>();
}

InteractPrompt CarriedThing::GetInteractionPrompt() {
    return interactable ? InteractPrompt("拿起 " + itemName, true) : InteractPrompt::empty();
}

void CarriedThing::ToggleInteractionPrompt(bool value) {
    engine::Log::Info(std::string("Setting interactable to ") + (value ? "True" : "False"));
    interactable = value;
}
