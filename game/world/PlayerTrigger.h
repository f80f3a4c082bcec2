#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Fields.h"

// A story hook: a trigger volume that tells the level when the player walks in.
class PlayerTrigger : public engine::Component {
public:
    bool isOneShot = true;
    engine::Event<> OnTriggerInvoked;
    bool isTriggerEnabled = false;

    // Re-arming keeps the memory of having fired: a one-shot trigger fires once in its life.
    void EnableTrigger() { isTriggerEnabled = true; }
    void DisableTrigger() { isTriggerEnabled = false; }
    bool HasInvoked() const { return hasInvoked; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    void OnTriggerEnter(engine::Collider* other) override;

private:
    bool hasInvoked = false;
};
