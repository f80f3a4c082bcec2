/*
 * Copies two flags into the seat's state every frame: promptEnabled drives the collider, and
 * anyoneSitting picks the prompt text.
 */
#include "game/world/Seat.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(Seat);

void Seat::Fields(engine::FieldVisitor& v) {
    v.Field("lookAtObject", lookAtObject);
    v.Field("closeUpViewPosition", closeUpViewPosition);
    v.Field("promptEnabled", promptEnabled);
}

void Seat::Awake() { boxCollider = GetComponent<engine::BoxCollider>(); }

void Seat::Update() {
    // A switched-off seat is out of the interaction ray's reach altogether.
    if (boxCollider) boxCollider->setEnabled(promptEnabled);
    currentPrompt = anyoneSitting ? exitPrompt : takeASeatPrompt;
}

InteractPrompt Seat::GetInteractionPrompt() {
    // Uses the text chosen by the last Update, so a change of anyoneSitting shows after the next
    // one.
    return promptEnabled ? InteractPrompt(currentPrompt, true) : InteractPrompt::empty();
}
