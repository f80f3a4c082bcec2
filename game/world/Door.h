#pragma once
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/Interaction.h"

// A scene's exit. Every try is announced, so the level can react even to a locked door.
class Door : public engine::Component, public IInteractable {
public:
    engine::Handle<engine::AudioSource> lockedSfx;  // may be left unset
    engine::Event<> OnInteractionOccurred;
    bool isLocked = true;

    std::string CurrentPrompt() const { return "开门"; }
    void Lock() { isLocked = true; }
    void Unlock() { isLocked = false; }

    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    bool Interaction(engine::GameObject* interacter) override;
    InteractPrompt GetInteractionPrompt() override { return InteractPrompt(CurrentPrompt(), true); }
    InteractableType GetInteractableType() override { return InteractableType::NORMAL; }
    void ToggleInteractionPrompt(bool) override {}

    void Fields(engine::FieldVisitor& v) override;
};
