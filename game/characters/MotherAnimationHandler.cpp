/*
 * Plays animator states by name and has the same names checked at validation.
 */
#include "game/characters/MotherAnimationHandler.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(MotherAnimationHandler);

void MotherAnimationHandler::Fields(engine::FieldVisitor& v) { v.Field("animator", animator, engine::Required); }

void MotherAnimationHandler::Validate(std::vector<std::string>& errors) const {
    // A pose added to the header belongs in this list too, or its name goes unchecked.
    engine::CheckPlayedStates(animator.get(), {kEating, kSit, kStand, kWalking, kSeizure}, errors);
}

void MotherAnimationHandler::Play(const std::string& state) {
    if (animator) animator->Play(state);
}
