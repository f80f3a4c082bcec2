/*
 * Attaches an item to the hand's transform and remembers it for later destruction.
 */
#include "game/characters/MotherObjectHolder.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(MotherObjectHolder);

void MotherObjectHolder::Fields(engine::FieldVisitor& v) { v.Field("objectHolder", objectHolder, engine::Required); }

void MotherObjectHolder::HoldObject(engine::GameObject* item) {
    if (!item) return;
    engine::Log::Info("Mother is holding " + item->name());
    item->transform()->SetParent(objectHolder.get(), true);
    // A local position is measured from the parent, so the hand must be set as parent first.
    item->transform()->setLocalPosition(glm::vec3(0));
    heldObject = item;
}

void MotherObjectHolder::DestroyHeldObject() {
    // An item already gone or marked is skipped, so a repeated call does no harm.
    if (engine::GameObject* held = heldObject.get(); held && !held->markedForDestroy()) engine::Rt().Destroy(held);
}
