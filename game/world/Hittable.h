#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Fields.h"

class Weapon;

// Something the pan can strike: its trigger volume notices the pan and counts one hit per swing.
class Hittable : public engine::Component {
public:
    engine::Event<> OnHitOccurred;        // a counted hit that took a hit point
    engine::Event<> OnHitPointsDepleted;  // a counted hit with the hit points at or below zero
    int32_t startingHitPoints = 0;

    void EnableHits() { canTakeDamage = true; }
    void DisableHits() { canTakeDamage = false; }
    int32_t CurrentHitPoints() const { return currentHitPoints; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    void HandleHit(Weapon& weapon);

    engine::Handle<Weapon> currentWeapon;
    // The swing already counted, by weapon and number: a swing is counted once even if the pan
    // leaves the volume and comes back within it, and a swing begun the very frame the last one
    // ended still counts.
    engine::Handle<Weapon> countedWeapon;
    int countedSwing = 0;
    int32_t currentHitPoints = 0;
    bool canTakeDamage = false;
};
