#include "game/characters/ClownAnimationHandler.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(ClownAnimationHandler);

void ClownAnimationHandler::Fields(engine::FieldVisitor& v) { v.Field("animator", animator); }

void ClownAnimationHandler::Validate(std::vector<std::string>& errors) const {
    if (!animator) errors.push_back("animator is not set");
}

void ClownAnimationHandler::Play(const std::string& state) {
    if (animator) animator->Play(state);
}
