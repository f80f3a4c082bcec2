#include "game/world/CerealIngredient.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(CerealIngredient);

void CerealIngredient::Fields(engine::FieldVisitor& v) {
    v.Field("itemName", itemName);
    v.Field("ingredientType", ingredientType);
    v.Field("inventoryItemType", inventoryItemType);
    v.Field("interactable", interactable);
}

void CerealIngredient::Validate(std::vector<std::string>& errors) const {
    if (ingredientType < IngredientType::MILK || ingredientType > IngredientType::CEREAL_HEALTHY)
        errors.push_back("ingredientType must be 0 (milk), 1 (Bonkeroo) or 2 (healthy)");
    if (inventoryItemType < InventoryItemType::MILK || inventoryItemType > InventoryItemType::WEAPON)
        errors.push_back("inventoryItemType must be 0 to 5");
}

void CerealIngredient::Awake() { _boxCollider = GetComponent<engine::BoxCollider>(); }

// An ingredient handed over before it was ever active has not cached its collider yet.
engine::BoxCollider* CerealIngredient::boxCollider() const {
    return _boxCollider ? _boxCollider.get() : GetComponent<engine::BoxCollider>();
}

InteractPrompt CerealIngredient::GetInteractionPrompt() {
    return interactable ? InteractPrompt("拿起 " + itemName, true) : InteractPrompt::empty();
}

void CerealIngredient::ToggleInteractionPrompt(bool value) {
    engine::Log::Info(std::string("Setting interactable to ") + (value ? "True" : "False"));
    interactable = value;
}
