#include "game/characters/MotherAnimationHandler.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(MotherAnimationHandler);

void MotherAnimationHandler::Fields(engine::FieldVisitor& v) { v.Field("animator", animator); }

void MotherAnimationHandler::Validate(std::vector<std::string>& errors) const {
    if (!animator) errors.push_back("animator is not set");
}

void MotherAnimationHandler::Play(const std::string& state) {
    if (animator) animator->Play(state);
}
