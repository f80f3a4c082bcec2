/*
 * Counts weapon swings that land in a trigger volume. The trigger callbacks keep currentWeapon,
 * Update picks out swings not yet counted, and HandleHit takes the point and raises the events.
 */
#include "game/world/Hittable.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"
#include "game/world/Weapon.h"

REGISTER_COMPONENT(Hittable);

void Hittable::Fields(engine::FieldVisitor& v) { v.Field("startingHitPoints", startingHitPoints); }

void Hittable::Start() { currentHitPoints = startingHitPoints; }

void Hittable::OnTriggerStay(engine::Collider* other) {
    if (Weapon* weapon = other->GetComponentInParent<Weapon>()) currentWeapon = weapon;
}

void Hittable::OnTriggerExit(engine::Collider* other) {
    // A pan put away inside the volume is inactive by now, and still leaves it.
    if (other->GetComponentInParent<Weapon>(true)) currentWeapon = nullptr;
}

void Hittable::Update() {
    Weapon* weapon = currentWeapon.get();
    if (!weapon || !weapon->InActionMode) return;
    // Once swing 4 is counted, its remaining frames stop here; swing 5, or another weapon, goes
    // on.
    if (countedWeapon == weapon && countedSwing == weapon->SwingCount()) return;
    countedWeapon = weapon;
    countedSwing = weapon->SwingCount();
    HandleHit(*weapon);
}

void Hittable::HandleHit(Weapon& weapon) {
    weapon.PlayHitSound();
    // With damage off a hit still sounds, but takes no point.
    if (canTakeDamage) {
        --currentHitPoints;
        OnHitOccurred.Raise();
    }
    engine::Log::Info("Hit processed! Remaining hitpoints = " + std::to_string(currentHitPoints));
    // Raised again on each later hit: starting from 1 point, two hits leave 0 and then -1, giving
    // two events.
    if (currentHitPoints <= 0) {
        engine::Log::Info("Hit points depleted");
        OnHitPointsDepleted.Raise();
    }
}
