/*
 * Holds what a conversation needs and offers it through the interaction interface. The prompt is
 * built from the current name on each call, and the lines can be swapped between talks.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Fields.h"
#include "game/core/Interaction.h"
#include "game/dialogue/DialogueAsset.h"

// Someone the player can talk to: a name, the lines said next, and where the close-up camera goes.
class Speaker : public engine::Component, public IInteractable {
public:
    engine::Handle<engine::Transform> cameraPosition;
    std::string speakerName;
    engine::AssetRef<DialogueAsset> dialogue;

    std::string CurrentPrompt() const { return "交谈与" + speakerName; }
    void SetDialogueAsset(engine::AssetRef<DialogueAsset> asset) { dialogue = std::move(asset); }

    // Answers the interface with the component's own object.
    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    // Only reports success; the conversation is not started here, and the interacting object is
    // ignored.
    bool Interaction(engine::GameObject*) override { return true; }
    InteractPrompt GetInteractionPrompt() override { return InteractPrompt(CurrentPrompt(), true); }
    InteractableType GetInteractableType() override { return InteractableType::NORMAL; }
    void ToggleInteractionPrompt(bool) override {}

    void Fields(engine::FieldVisitor& v) override;
};
