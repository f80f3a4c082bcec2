#include "game/world/Item.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(Item);

void Item::Fields(engine::FieldVisitor& v) {
    v.Field("itemName", itemName);
    v.Field("inventoryItemType", inventoryItemType);
    v.Field("interactable", interactable);
}

void Item::Validate(std::vector<std::string>& errors) const {
    if (inventoryItemType < InventoryItemType::MILK || inventoryItemType > InventoryItemType::WEAPON)
        errors.push_back("inventoryItemType must be 0 to 5");
}

void Item::Awake() { _boxCollider = GetComponent<engine::BoxCollider>(); }

// An item handed over before it was ever active has not cached its collider yet.
engine::BoxCollider* Item::boxCollider() const {
    return _boxCollider ? _boxCollider.get() : GetComponent<engine::BoxCollider>();
}

InteractPrompt Item::GetInteractionPrompt() {
    return interactable ? InteractPrompt("拿起 " + itemName, true) : InteractPrompt::empty();
}

void Item::ToggleInteractionPrompt(bool value) {
    engine::Log::Info(std::string("Setting interactable to ") + (value ? "True" : "False"));
    interactable = value;
}
