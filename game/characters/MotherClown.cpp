/*
 * Collects the components beside it and builds a state machine of three states that begins by
 * staring. The states reach those components through the handles stored here. Awake fills the
 * handles without checking them, so a missing component is reported by Validate instead.
 */
#include "game/characters/MotherClown.h"

#include "engine/scene/Registry.h"
#include "game/characters/states/ChaseState.h"
#include "game/characters/states/DeathState.h"
#include "game/characters/states/StaringState.h"

REGISTER_COMPONENT(MotherClown);

void MotherClown::Fields(engine::FieldVisitor& v) { v.Field("killsYouUponTouch", killsYouUponTouch); }

void MotherClown::Validate(std::vector<std::string>& errors) const {
    const engine::GameObject* go = gameObject();
    if (!go->GetComponent<ClownAnimationHandler>()) errors.push_back("a MotherClown needs a ClownAnimationHandler beside it");
    if (!go->GetComponent<PlayerDetector>()) errors.push_back("a MotherClown needs a PlayerDetector beside it");
    if (!go->GetComponent<MotherPathController>()) errors.push_back("a MotherClown needs a MotherPathController beside it");
    if (!go->GetComponent<MotherClownAudioController>())
        errors.push_back("a MotherClown needs a MotherClownAudioController beside it");
    if (!go->GetComponent<Hittable>()) errors.push_back("a MotherClown needs a Hittable beside it");
}

void MotherClown::Awake() {
    using Key = MotherClownStateType;
    animationHandler = GetComponent<ClownAnimationHandler>();
    playerDetector = GetComponent<PlayerDetector>();
    pathController = GetComponent<MotherPathController>();
    audioController = GetComponent<MotherClownAudioController>();
    hittable = GetComponent<Hittable>();
    fsm.Add(Key::STARING, std::make_unique<StaringState>(*this, Key::STARING));
    fsm.Add(Key::DEATH, std::make_unique<DeathState>(*this, Key::DEATH));
    fsm.Add(Key::CHASING, std::make_unique<ChaseState>(*this, Key::CHASING));
    // Chosen last, once the handles are filled and all three states are registered, so no state
    // can run against a handle that is still to be set.
    fsm.SetCurrentState(Key::STARING);
}

std::string MotherClown::CurrentStateName() const {
    // Dereferencing makes typeid see the object's real type, so the name is that of the concrete
    // class, such as ChaseState, and not of the base.
    auto* s = fsm.CurrentState();
    return s ? engine::DemangledTypeName(typeid(*s)) : "";
}
