/*
 * Lists the speaker's camera place, name and lines for the field visitor.
 */
#include "game/dialogue/Speaker.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(Speaker);

void Speaker::Fields(engine::FieldVisitor& v) {
    v.Field("cameraPosition", cameraPosition);
    v.Field("speakerName", speakerName);
    v.Field("dialogue", dialogue);
}
