#include "game/world/BowlStack.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Registry.h"
#include "game/world/CerealRecipe.h"
#include "game/world/DetachedSound.h"

REGISTER_COMPONENT(BowlStack);

using engine::Rt;

void BowlStack::Fields(engine::FieldVisitor& v) {
    v.Field("bowls", bowls);
    v.Field("bowlSpawnLocation", bowlSpawnLocation, engine::Required);
    v.Field("interactableBowlPrefab", interactableBowlPrefab, engine::Required);
    v.Field("takeBowlSfx", takeBowlSfx);
}

void BowlStack::TakeBowl() {
    if (!bowls.empty()) {
        if (bowls.back()) Rt().Destroy(bowls.back().get());
        bowls.pop_back();
    }
    // An empty stack still hands out bowls: the visible ones are only for show.
    if (!interactableBowlPrefab || !bowlSpawnLocation) {
        engine::Log::Error("Bowl stack " + gameObject()->name() + " has no bowl template or spawn place");
        return;
    }
    Rt().Instantiate(*interactableBowlPrefab, bowlSpawnLocation->position(), bowlSpawnLocation->rotation());
    PlayDetached(takeBowlSfx.get());
}

bool BowlStack::Interaction(engine::GameObject*) {
    // One bowl in the making at a time, anywhere in the scene.
    if (!Rt().FindObjectOfType<CerealRecipe>()) TakeBowl();
    return true;
}
