#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"
#include "engine/core/Event.h"
#include "game/core/Interaction.h"

// The part of the mother the player's ray rests on: takes a bowl handed to her while she wants one.
class MotherInteractableHandler : public engine::Component, public IInteractable {
public:
    engine::Event<IInventoryItem*> OnInteractionOccurred;

    void SetCurrentPrompt(const InteractPrompt& prompt) { currentPrompt = prompt; }
    // True whenever she accepts items now, whatever her listeners do with the item.
    bool InteractUsingItem(IInventoryItem* item);
    bool IsInteractable() const { return interactable; }

    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    bool Interaction(engine::GameObject*) override { return interactable; }
    InteractPrompt GetInteractionPrompt() override { return currentPrompt; }
    InteractableType GetInteractableType() override { return InteractableType::NORMAL; }
    void ToggleInteractionPrompt(bool value) override { interactable = value; }

private:
    InteractPrompt currentPrompt = InteractPrompt::empty();
    bool interactable = false;
};
