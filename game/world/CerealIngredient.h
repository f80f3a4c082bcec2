#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Fields.h"
#include "game/core/Interaction.h"
#include "game/world/IngredientType.h"

// The milk or a box of cereal: carried like an item, then poured into the bowl being made.
class CerealIngredient : public engine::Component, public IInventoryItem, public IInteractable {
public:
    std::string itemName;
    IngredientType ingredientType = IngredientType::MILK;
    InventoryItemType inventoryItemType = InventoryItemType::MILK;
    bool interactable = true;

    const std::string& ItemName() const { return itemName; }

    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    engine::BoxCollider* boxCollider() const override;
    InventoryItemType GetInventoryItemType() override { return inventoryItemType; }

    bool Interaction(engine::GameObject*) override { return interactable; }
    InteractPrompt GetInteractionPrompt() override;
    InteractableType GetInteractableType() override { return InteractableType::CEREAL_INGREDIENT; }
    void ToggleInteractionPrompt(bool value) override;

    void Fields(engine::FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

protected:
    void Awake() override;

private:
    engine::Handle<engine::BoxCollider> _boxCollider;
};
