#include "game/world/Weapon.h"

#include "engine/scene/Registry.h"
#include "game/world/DetachedSound.h"

REGISTER_COMPONENT(Weapon);

void Weapon::Fields(engine::FieldVisitor& v) {
    v.Field("interactable", interactable);
    v.Field("sfxHit", sfxHit);
}

void Weapon::Validate(std::vector<std::string>& errors) const {
    engine::CheckPlayedStates(GetComponent<engine::Animator>(), {kAttack}, errors);
}

void Weapon::Awake() {
    _boxCollider = GetComponent<engine::BoxCollider>();
    animator = GetComponent<engine::Animator>();
}

bool Weapon::Interaction(engine::GameObject*) {
    if (!interactable) return false;
    // Off at once: the item handler puts the pan into the inventory next.
    ToggleInteractionPrompt(false);
    return true;
}

InteractPrompt Weapon::GetInteractionPrompt() {
    return interactable ? InteractPrompt(pickupPrompt, true) : InteractPrompt::empty();
}

void Weapon::ToggleInteractionPrompt(bool value) {
    interactable = value;
    if (_boxCollider) _boxCollider->setEnabled(value);
}

void Weapon::PlayHitSound() { PlayDetached(sfxHit.get()); }

engine::Sequence Weapon::UseWeapon() { return Swing(this); }

// Runs on whoever swings the pan; holds a handle, since the pan may be destroyed mid-swing.
engine::Sequence Weapon::Swing(engine::Handle<Weapon> self) {
    if (!self) co_return;
    ++self->swingCount_;
    self->InActionMode = true;
    if (self->animator) self->animator->Play(kAttack);
    co_await engine::Wait(kStrikeSeconds);
    if (self) self->InActionMode = false;
}
