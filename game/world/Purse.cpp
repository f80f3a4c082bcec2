/*
 * Plays the handbag's fall with a delayed landing sound, and raises an event when the bag is used
 * while switched on. Using it creates no money by itself: TakeMoney is a separate call that
 * instantiates the template.
 */
#include "game/world/Purse.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "game/world/DetachedSound.h"

REGISTER_COMPONENT(Purse);

void Purse::Fields(engine::FieldVisitor& v) {
    v.Field("moneyPrefab", moneyPrefab, engine::Required);
    v.Field("dropSfx", dropSfx);
    v.Field("interactable", interactable);
}

void Purse::Validate(std::vector<std::string>& errors) const {
    engine::CheckPlayedStates(GetComponent<engine::Animator>(), {kDrop}, errors);
}

void Purse::Awake() { animator = GetComponent<engine::Animator>(); }

// Returns null after logging an error when no template is set, so callers must check the result.
engine::GameObject* Purse::TakeMoney() {
    if (!moneyPrefab) {
        engine::Log::Error("Purse " + gameObject()->name() + " has no money template");
        return nullptr;
    }
    return engine::Rt().scenes().InstantiateTemplate(*moneyPrefab);
}

void Purse::DropPurse() {
    if (animator) animator->Play(kDrop);
    StartSequence(LandSound());
}

// Runs on this component, so it ends with it.
engine::Sequence Purse::LandSound() {
    // Counted from the start of the fall, not from the end of its animation.
    co_await engine::Wait(0.3);
    PlayDetached(dropSfx.get());
}

bool Purse::Interaction(engine::GameObject*) {
    if (!interactable) return false;
    OnInteractionOccurred.Raise();
    return true;
}

InteractPrompt Purse::GetInteractionPrompt() {
    return interactable ? InteractPrompt("从手提包里拿钱", true) : InteractPrompt::empty();
}
