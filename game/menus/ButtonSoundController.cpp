/*
 * Lets the scene fill in both sounds, with neither marked as required.
 */
#include "game/menus/ButtonSoundController.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(ButtonSoundController);

void ButtonSoundController::Fields(engine::FieldVisitor& v) {
    v.Field("hoverSound", hoverSound);
    v.Field("clickSound", clickSound);
}
