#include "game/world/Door.h"

#include "engine/scene/Registry.h"
#include "game/world/DetachedSound.h"

REGISTER_COMPONENT(Door);

void Door::Fields(engine::FieldVisitor& v) {
    v.Field("lockedSfx", lockedSfx);
    v.Field("isLocked", isLocked);
}

bool Door::Interaction(engine::GameObject*) {
    OnInteractionOccurred.Raise();
    // Read after the event: a listener that unlocks the door lets this very try through.
    if (isLocked && lockedSfx) PlayDetached(lockedSfx.get());
    return !isLocked;
}
