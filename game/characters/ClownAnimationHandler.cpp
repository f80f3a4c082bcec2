/*
 * Passes named poses to the animator, and lists the same names for validation.
 */
#include "game/characters/ClownAnimationHandler.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(ClownAnimationHandler);

void ClownAnimationHandler::Fields(engine::FieldVisitor& v) { v.Field("animator", animator, engine::Required); }

void ClownAnimationHandler::Validate(std::vector<std::string>& errors) const {
    // A new pose constant belongs in this list too.
    engine::CheckPlayedStates(animator.get(), {kIdle, kGoofyRun, kDeath}, errors);
}

void ClownAnimationHandler::Play(const std::string& state) {
    if (animator) animator->Play(state);
}
