#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Fields.h"
#include "game/core/Interaction.h"

// Where the player sits down: what the seated player faces and where the close-up camera goes.
class Seat : public engine::Component, public IInteractable {
public:
    engine::Handle<engine::GameObject> lookAtObject;
    engine::Handle<engine::Transform> closeUpViewPosition;
    const std::string exitPrompt = "离开";
    const std::string takeASeatPrompt = "坐下";
    std::string currentPrompt;
    bool promptEnabled = true;
    // Whoever seats the player may keep this; the prompt then offers to leave.
    bool anyoneSitting = false;

    bool AnyoneSitting() const { return anyoneSitting; }

    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    bool Interaction(engine::GameObject*) override { return promptEnabled; }
    InteractPrompt GetInteractionPrompt() override;
    InteractableType GetInteractableType() override { return InteractableType::NORMAL; }
    void ToggleInteractionPrompt(bool value) override { promptEnabled = value; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Handle<engine::BoxCollider> boxCollider;
};
