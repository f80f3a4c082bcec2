#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"
#include "game/core/InteractPrompt.h"

namespace engine {
class BoxCollider;
}

enum class InteractableType : int32_t {
    CEREAL_INGREDIENT = 0,
    NORMAL = 1,
};

enum class InventoryItemType : int32_t {
    MILK = 0,
    CEREAL_BOX = 1,
    BOWL_NATURAL = 2,
    BOWL_BONKEROO = 3,
    CASH = 4,
    WEAPON = 5,
};

// Everything the player can act on. The interactor talks to world objects only through this.
class IInteractable {
public:
    virtual ~IInteractable() = default;
    // Implementers forward to their Component's gameObject():
    //   engine::GameObject* gameObject() const override { return Component::gameObject(); }
    virtual engine::GameObject* gameObject() const = 0;
    // True when an interaction took place; the player's handlers do the rest.
    virtual bool Interaction(engine::GameObject* interacter) = 0;
    virtual InteractPrompt GetInteractionPrompt() = 0;
    virtual InteractableType GetInteractableType() = 0;
    // Whether the object currently offers itself. Classes the game never toggles ignore it.
    virtual void ToggleInteractionPrompt(bool value) = 0;
};

// Things the player can also carry.
class IInventoryItem {
public:
    virtual ~IInventoryItem() = default;
    virtual engine::GameObject* gameObject() const = 0;
    virtual engine::BoxCollider* boxCollider() const = 0;
    virtual InventoryItemType GetInventoryItemType() = 0;
};
