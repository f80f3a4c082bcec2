/*
 * Registers the carried item and exposes its name, inventory type and interactable flag.
 */
#include "game/world/Item.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(Item);

void Item::Fields(engine::FieldVisitor& v) {
    v.Field("itemName", itemName);
    v.Field("inventoryItemType", inventoryItemType);
    v.Field("interactable", interactable);
}
