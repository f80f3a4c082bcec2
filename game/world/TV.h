#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/Interaction.h"

// The television. The picture is scene data; this answers the smacks the story asks for and
// offers the advert beats the level scripts run.
class TV : public engine::Component, public IInteractable {
public:
    engine::Handle<engine::AudioSource> hitSfx;
    bool interactable = false;
    engine::Event<> OnSmackOccurred;

    // Both last one frame; the level scripts wait on them at fixed points of the story.
    engine::Sequence PlayHealthyCommerical();
    engine::Sequence PlayGlitchedCommerical();
    void PlayStatic() {}

    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    bool Interaction(engine::GameObject* interacter) override;
    InteractPrompt GetInteractionPrompt() override;
    InteractableType GetInteractableType() override { return InteractableType::NORMAL; }
    void ToggleInteractionPrompt(bool value) override { interactable = value; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    engine::Sequence PreparePlayer();
};
