#pragma once
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Fields.h"
#include "game/core/Interaction.h"

// The mother's handbag: falls when the level says so, then hands out money while switched on.
class Purse : public engine::Component, public IInteractable {
public:
    static constexpr const char* kDrop = "Purse_Drop";
    engine::AssetRef<engine::TemplateAsset> moneyPrefab;
    engine::Handle<engine::AudioSource> dropSfx;
    bool interactable = false;
    engine::Event<> OnInteractionOccurred;

    // A new note where the money template was written to stand; none without a template.
    engine::GameObject* TakeMoney();
    void DropPurse();

    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    bool Interaction(engine::GameObject* interacter) override;
    InteractPrompt GetInteractionPrompt() override;
    InteractableType GetInteractableType() override { return InteractableType::NORMAL; }
    void ToggleInteractionPrompt(bool value) override { interactable = value; }

    void Fields(engine::FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

protected:
    void Awake() override;

private:
    engine::Sequence LandSound();
    engine::Handle<engine::Animator> animator;
};
