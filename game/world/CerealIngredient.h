#pragma once
#include "game/world/CarriedThing.h"
#include "game/world/IngredientType.h"

// The milk or a box of cereal: carried like an item, then poured into the bowl being made.
class CerealIngredient : public CarriedThing {
public:
    IngredientType ingredientType = IngredientType::MILK;

    InteractableType GetInteractableType() override { return InteractableType::CEREAL_INGREDIENT; }
    void Fields(engine::FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;
};
