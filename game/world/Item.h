#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Fields.h"
#include "game/core/Interaction.h"

// Something the player picks up and carries: money, a finished bowl.
class Item : public engine::Component, public IInventoryItem, public IInteractable {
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
    InteractableType GetInteractableType() override { return InteractableType::NORMAL; }
    void ToggleInteractionPrompt(bool value) override;

    void Fields(engine::FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

protected:
    void Awake() override;

private:
    engine::Handle<engine::BoxCollider> _boxCollider;
};
