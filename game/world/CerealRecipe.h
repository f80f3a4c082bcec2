#pragma once
#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Fields.h"
#include "game/core/Interaction.h"
#include "game/world/CerealType.h"
#include "game/world/IngredientType.h"

// The bowl being made: cereal first, then milk; then it is swapped for a finished bowl.
class CerealRecipe : public engine::Component, public IInteractable {
public:
    engine::Handle<engine::GameObject> emptyModel;
    engine::Handle<engine::GameObject> cerealBonkerooModel;
    engine::Handle<engine::GameObject> cerealHealthyModel;
    engine::Handle<engine::GameObject> bonkerooCerealAndMilkModel;
    engine::Handle<engine::GameObject> healthyCerealAndMilkModel;
    engine::AssetRef<engine::TemplateAsset> completedBonkerooBowlPrefab;
    engine::AssetRef<engine::TemplateAsset> completedNatureBowlPrefab;
    engine::Handle<engine::AudioSource> pourMilkSfx;
    engine::Handle<engine::AudioSource> pourCerealSfx;
    bool hasCereal = false;
    bool hasMilk = false;
    std::optional<CerealType> currentCereal;
    const std::string incompletePrompt = "加入碗中";
    const std::string completePrompt = "拿起一碗麦片";

    bool HasCerealAndMilk() const { return hasCereal && hasMilk; }

    // No message when the ingredient went in; otherwise why it was refused (nothing changed).
    std::optional<std::string> AddIngredient(IngredientType ingredient);
    // The finished bowl once cereal and milk are in; none before.
    IInventoryItem* GetCompletedBowl();

    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    bool Interaction(engine::GameObject*) override { return true; }
    InteractPrompt GetInteractionPrompt() override;
    InteractableType GetInteractableType() override { return InteractableType::NORMAL; }
    void ToggleInteractionPrompt(bool) override {}

    void Fields(engine::FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;

protected:
    void Update() override;

private:
    std::optional<std::string> AddCereal(CerealType cerealType);
    std::optional<std::string> AddMilk();
};
