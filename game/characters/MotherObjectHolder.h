/*
 * Keeps one item attached to a hand transform until told to destroy it.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Fields.h"

// The one thing in the mother's hand.
class MotherObjectHolder : public engine::Component {
public:
    void HoldObject(engine::GameObject* item);
    void DestroyHeldObject();
    engine::GameObject* HeldObject() const { return heldObject.get(); }

    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Handle<engine::Transform> objectHolder;
    // A handle, so it can be tested after the item has been destroyed elsewhere.
    engine::Handle<engine::GameObject> heldObject;
};
