/*
 * Starts and stops the rocking animation together with its creak; either half is skipped when its
 * animator or sound is absent.
 */
#include "game/world/RockingChair.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(RockingChair);

void RockingChair::Fields(engine::FieldVisitor& v) {
    v.Field("rockingSpeed", rockingSpeed);
    v.Field("rockSfx", rockSfx);
}

void RockingChair::Validate(std::vector<std::string>& errors) const {
    engine::CheckPlayedStates(GetComponent<engine::Animator>(), {kRocking, kIdle}, errors);
}

// Looked up in Awake because Start already calls StartRocking, which needs it.
void RockingChair::Awake() { animator = GetComponent<engine::Animator>(); }

void RockingChair::StartRocking() {
    if (animator) {
        animator->speed = rockingSpeed;
        animator->Play(kRocking);
    }
    if (rockSfx) rockSfx->Play();
}

void RockingChair::StopRocking() {
    if (animator) animator->Play(kIdle);
    if (rockSfx) rockSfx->Stop();
}
