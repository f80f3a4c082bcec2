/*
 * Registers the sign and exposes its sound as a field.
 */
#include "game/world/Sign.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(Sign);

void Sign::Fields(engine::FieldVisitor& v) { v.Field("onSfx", onSfx); }
