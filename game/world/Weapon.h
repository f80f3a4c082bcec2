#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Fields.h"
#include "game/core/Interaction.h"

// The frying pan: picked up like an item, swung through the inventory's attack.
class Weapon : public engine::Component, public IInventoryItem, public IInteractable {
public:
    static constexpr const char* kAttack = "Pan_Attack";
    static constexpr float kStrikeSeconds = 0.3f;

    engine::Handle<engine::BoxCollider> _boxCollider;
    const std::string pickupPrompt = "拿起煎锅";
    bool interactable = true;
    bool InActionMode = false;  // inside the striking window of a swing
    engine::Handle<engine::AudioSource> sfxHit;

    // A swing: the striking window opens at once and closes 0.3 s later. Not started yet:
    // the caller runs it to its end.
    engine::Sequence UseWeapon();
    void PlayHitSound();
    // Counts the swings begun, so a target can tell one swing from the next.
    int SwingCount() const { return swingCount_; }

    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    engine::BoxCollider* boxCollider() const override { return _boxCollider.get(); }
    InventoryItemType GetInventoryItemType() override { return InventoryItemType::WEAPON; }

    bool Interaction(engine::GameObject* interacter) override;
    InteractPrompt GetInteractionPrompt() override;
    InteractableType GetInteractableType() override { return InteractableType::NORMAL; }
    void ToggleInteractionPrompt(bool value) override;

    void Fields(engine::FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

protected:
    void Awake() override;

private:
    static engine::Sequence Swing(engine::Handle<Weapon> self);
    engine::Handle<engine::Animator> animator;
    int swingCount_ = 0;
};
