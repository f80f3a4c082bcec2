/*
 * Starts the lamp's buzz when the component starts, if a sound is set.
 */
#include "game/world/StreetLight.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(StreetLight);

void StreetLight::Fields(engine::FieldVisitor& v) { v.Field("buzzingSfx", buzzingSfx); }

void StreetLight::Start() {
    if (buzzingSfx) buzzingSfx->Play();
}
