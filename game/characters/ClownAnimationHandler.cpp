#include "game/characters/ClownAnimationHandler.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(ClownAnimationHandler);

void ClownAnimationHandler::Fields(engine::FieldVisitor& v) { v.Field("animator", animator, engine::Required); }

void ClownAnimationHandler::Play(const std::string& state) {
    if (animator) animator->Play(state);
}
