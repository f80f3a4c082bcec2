#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Fields.h"
#include "game/core/Interaction.h"

// The stack of empty bowls; hands out one bowl to make at a time.
class BowlStack : public engine::Component, public IInteractable {
public:
    std::vector<engine::Handle<engine::GameObject>> bowls;  // the top of the stack is the last entry
    engine::Handle<engine::Transform> bowlSpawnLocation;
    engine::AssetRef<engine::TemplateAsset> interactableBowlPrefab;
    engine::Handle<engine::AudioSource> takeBowlSfx;

    void TakeBowl();

    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    bool Interaction(engine::GameObject* interacter) override;
    InteractPrompt GetInteractionPrompt() override { return InteractPrompt("拿碗", true); }
    InteractableType GetInteractableType() override { return InteractableType::NORMAL; }
    void ToggleInteractionPrompt(bool) override {}

    void Fields(engine::FieldVisitor& v) override;
};
