#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Fields.h"
#include "game/core/Interaction.h"

// What an Item and a CerealIngredient share: a name in the prompt, a carried type, a switch that
// takes it off offer, and the box collider the inventory turns off while it is in the hand.
class CarriedThing : public engine::Component, public IInventoryItem, public IInteractable {
public:
    std::string itemName;
    InventoryItemType inventoryItemType = InventoryItemType::MILK;
    bool interactable = true;

    const std::string& ItemName() const { return itemName; }

    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    engine::BoxCollider* boxCollider() const override;
    InventoryItemType GetInventoryItemType() override { return inventoryItemType; }

    bool Interaction(engine::GameObject*) override { return interactable; }
    InteractPrompt GetInteractionPrompt() override;
    void ToggleInteractionPrompt(bool value) override;

    void Validate(std::vector<std::string>& errors) const override;

protected:
    CarriedThing() = default;
    void Awake() override;

private:
    engine::Handle<engine::BoxCollider> _boxCollider;
};
