/*
 * Lists an ingredient's fields and checks both its types, its own here and the carried one through
 * the base class.
 */
#include "game/world/CerealIngredient.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(CerealIngredient);

// CarriedThing lists no fields itself, so the shared ones have to be named here.
void CerealIngredient::Fields(engine::FieldVisitor& v) {
    v.Field("itemName", itemName);
    v.Field("ingredientType", ingredientType);
    v.Field("inventoryItemType", inventoryItemType);
    v.Field("interactable", interactable);
}

void CerealIngredient::Validate(std::vector<std::string>& errors) const {
    if (ingredientType < IngredientType::MILK || ingredientType > IngredientType::CEREAL_HEALTHY)
        errors.push_back("ingredientType must be 0 (milk), 1 (Bonkeroo) or 2 (healthy)");
    CarriedThing::Validate(errors);
}
