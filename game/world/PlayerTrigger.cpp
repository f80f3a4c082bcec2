/*
 * Raises an event when an object tagged Player enters, provided the trigger is enabled and, if
 * one-shot, has not fired before.
 */
#include "game/world/PlayerTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(PlayerTrigger);

void PlayerTrigger::Fields(engine::FieldVisitor& v) {
    v.Field("isOneShot", isOneShot);
    v.Field("isTriggerEnabled", isTriggerEnabled);
}

void PlayerTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!isTriggerEnabled || (isOneShot && hasInvoked) || !other->gameObject()->CompareTag("Player")) return;
    // Set before raising, so a handler that checks HasInvoked already sees true.
    hasInvoked = true;
    OnTriggerInvoked.Raise();
}
