/*
 * Listens to the hit points of the clown it finds among its parents, leaves blood on the floor at
 * each hit, and switches the clown to its death state when the points run out. Awake subscribes to
 * both events and depletion unsubscribes from both.
 */
#include "game/characters/MotherHitHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Registry.h"
#include "game/characters/MotherClown.h"

REGISTER_COMPONENT(MotherHitHandler);

namespace {
// A handler woken before its clown finds the hit points on the clown's object itself.
Hittable* HittableOf(MotherClown& clown) {
    return clown.hittable ? clown.hittable.get() : clown.GetComponent<Hittable>();
}
}  // namespace

void MotherHitHandler::Fields(engine::FieldVisitor& v) { v.Field("bloodPrefab", bloodPrefab, engine::Required); }

void MotherHitHandler::Awake() {
    motherClown = GetComponentInParent<MotherClown>(true);
    if (!motherClown) {
        engine::Log::Error("Mother Clown component not found!");
        return;
    }
    Hittable* hittable = HittableOf(*motherClown);
    if (!hittable) return;
    hittable->OnHitPointsDepleted.Subscribe(this, &MotherHitHandler::OnHitpointsDepleted);
    hittable->OnHitOccurred.Subscribe(this, &MotherHitHandler::OnHitOccurred);
}

void MotherHitHandler::OnHitOccurred() {
    if (!bloodPrefab || !motherClown) return;
    const glm::vec3 at = motherClown->transform()->position();
    // Takes x and z from the clown and a fixed height, so the blood lies at floor level however
    // high the clown's origin is: a clown at (4, 1, 7) leaves it at (4, 0.003, 7), unrotated.
    engine::Rt().Instantiate(*bloodPrefab, {at.x, kBloodHeight, at.z}, glm::quat(1, 0, 0, 0));
}

void MotherHitHandler::OnHitpointsDepleted() {
    if (!motherClown) return;
    if (Hittable* hittable = HittableOf(*motherClown)) {
        // Both go before the switch to DEATH, so hits on the dead clown add no blood and cannot
        // set the state again.
        hittable->OnHitPointsDepleted.Unsubscribe(this, &MotherHitHandler::OnHitpointsDepleted);
        hittable->OnHitOccurred.Unsubscribe(this, &MotherHitHandler::OnHitOccurred);
    }
    motherClown->fsm.SetCurrentState(MotherClownStateType::DEATH);
}
