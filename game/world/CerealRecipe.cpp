/*
 * Turns an empty bowl into a finished one in a fixed order: AddIngredient takes cereal, then milk,
 * each once, and GetCompletedBowl creates the matching item. The two flags and the chosen cereal
 * hold the progress; the visible model and the prompt are worked out from them.
 */
#include "game/world/CerealRecipe.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "game/world/DetachedSound.h"

REGISTER_COMPONENT(CerealRecipe);

using engine::Log;

void CerealRecipe::Fields(engine::FieldVisitor& v) {
    v.Field("emptyModel", emptyModel);
    v.Field("cerealBonkerooModel", cerealBonkerooModel);
    v.Field("cerealHealthyModel", cerealHealthyModel);
    v.Field("bonkerooCerealAndMilkModel", bonkerooCerealAndMilkModel);
    v.Field("healthyCerealAndMilkModel", healthyCerealAndMilkModel);
    v.Field("completedBonkerooBowlPrefab", completedBonkerooBowlPrefab);
    v.Field("completedNatureBowlPrefab", completedNatureBowlPrefab);
    v.Field("pourMilkSfx", pourMilkSfx);
    v.Field("pourCerealSfx", pourCerealSfx);
}

void CerealRecipe::Validate(std::vector<std::string>& errors) const {
    if (!emptyModel || !cerealBonkerooModel || !cerealHealthyModel || !bonkerooCerealAndMilkModel ||
        !healthyCerealAndMilkModel)
        errors.push_back("all five bowl models must be set");
    if (!completedBonkerooBowlPrefab || !completedNatureBowlPrefab)
        errors.push_back("both finished-bowl templates must be set");
}

std::optional<std::string> CerealRecipe::AddIngredient(IngredientType ingredient) {
    Log::Info(std::string("Attempting to add ") + ToString(ingredient) + " to bowl.");
    switch (ingredient) {
        case IngredientType::MILK: return AddMilk();
        case IngredientType::CEREAL_BONKEROO: return AddCereal(CerealType::BONKEROO);
        case IngredientType::CEREAL_HEALTHY: return AddCereal(CerealType::HEALTHY);
    }
    return "Unknown ingredient";
}

std::optional<std::string> CerealRecipe::AddCereal(CerealType cerealType) {
    // Tested before anything changes, so a second box leaves the first choice in place and makes
    // no sound.
    if (hasCereal) return "Cereal already added";
    hasCereal = true;
    currentCereal = cerealType;
    PlayDetached(pourCerealSfx.get());
    Log::Info(std::string("Cereal added: ") + ToString(cerealType));
    return std::nullopt;
}

std::optional<std::string> CerealRecipe::AddMilk() {
    // Milk can go in only after cereal, so through these methods hasMilk implies hasCereal.
    if (!hasCereal) return "Add cereal first.";
    if (hasMilk) return "Milk already in the bowl.";
    hasMilk = true;
    PlayDetached(pourMilkSfx.get());
    Log::Info("Milk added.");
    return std::nullopt;
}

// Each call creates another bowl and leaves this one as it was, so the caller has to do the swap.
// Null comes back when the bowl is unfinished, the template is unset, it yields no object, or the
// object has no IInventoryItem.
IInventoryItem* CerealRecipe::GetCompletedBowl() {
    if (!HasCerealAndMilk()) return nullptr;
    Log::Info("You have made a bowl of cereal!");
    const auto& prefab =
        *currentCereal == CerealType::BONKEROO ? completedBonkerooBowlPrefab : completedNatureBowlPrefab;
    if (!prefab) {
        Log::Error("No finished-bowl template set on " + gameObject()->name());
        return nullptr;
    }
    engine::GameObject* bowl = engine::Rt().scenes().InstantiateTemplate(*prefab);
    if (!bowl) return nullptr;
    auto* item = bowl->GetComponent<IInventoryItem>();
    if (!item) Log::Error("The finished bowl " + bowl->name() + " cannot be carried");
    return item;
}

InteractPrompt CerealRecipe::GetInteractionPrompt() {
    return InteractPrompt(HasCerealAndMilk() ? completePrompt : incompletePrompt, true);
}

// The models are chosen afresh each time, so the pouring methods need not touch them. With HEALTHY
// and milk in, only healthyCerealAndMilkModel is on.
void CerealRecipe::Update() {
    // An empty optional equals neither value, so before any cereal both are false and just
    // emptyModel shows.
    bool bonkeroo = currentCereal == CerealType::BONKEROO;
    bool healthy = currentCereal == CerealType::HEALTHY;
    auto show = [](engine::Handle<engine::GameObject>& model, bool on) {
        if (model) model->SetActive(on);
    };
    show(emptyModel, !hasCereal);
    show(cerealBonkerooModel, bonkeroo && !hasMilk);
    show(cerealHealthyModel, healthy && !hasMilk);
    show(bonkerooCerealAndMilkModel, bonkeroo && hasMilk);
    show(healthyCerealAndMilkModel, healthy && hasMilk);
}
