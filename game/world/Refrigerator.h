/*
 * Each use toggles the door and plays the matching animation and sound. isClosed flips as soon as
 * the movement starts, while the collider stays off for the length of the animation and is turned
 * on again by the sequence or by OnDisable.
 */
#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/physics/MeshCollider.h"
#include "game/core/Interaction.h"

// Opens and closes its door; can't be used again until the door has finished moving.
class Refrigerator : public engine::Component, public IInteractable {
public:
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::AudioSource> openSound;
    engine::Handle<engine::AudioSource> closeSound;
    const std::string openAnim = "RefrigeratorOpen";
    const std::string closeAnim = "RefrigeratorClose";
    bool isClosed = true;
    // Rebuilt from isClosed in every Update, so it is empty before the first one.
    std::string prompt;

    void Open();
    void Close();

    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    bool Interaction(engine::GameObject* interacter) override;
    InteractPrompt GetInteractionPrompt() override { return InteractPrompt(prompt, true); }
    InteractableType GetInteractableType() override { return InteractableType::NORMAL; }
    // Ignored: this prompt is not switched from outside.
    void ToggleInteractionPrompt(bool) override {}

    void Fields(engine::FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    // Takes the name by value, so the sequence keeps its own copy.
    engine::Sequence PlayAnimation(std::string animationName);
    engine::Handle<engine::MeshCollider> meshCollider;
};
