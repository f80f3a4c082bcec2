/*
 * Runs the jump scare as two sequences side by side: one moves the clown forward frame by frame,
 * the other sounds the horn after a delay. The run finishes by deactivating the object.
 */
#include "game/characters/Clown.h"

#include "engine/core/Runtime.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(Clown);

void Clown::Fields(engine::FieldVisitor& v) {
    v.Field("spawnPositionGoofyRun", spawnPositionGoofyRun, engine::Required);
    v.Field("animator", animator, engine::Required);
    v.Field("sfxHorn", sfxHorn, engine::Required);
}

void Clown::Validate(std::vector<std::string>& errors) const {
    // A scare that plays another state needs its name added here.
    engine::CheckPlayedStates(animator.get(), {kGoofyRun}, errors);
}

void Clown::Scare(ClownScare scare) {
    if (scare == ClownScare::GOOFY_RUN_FORWARD) StartSequence(StartGoofyRunForward());
}

engine::Sequence Clown::StartGoofyRunForward() {
    float elapsed = 0;
    engine::Transform* self = transform();
    if (spawnPositionGoofyRun) {
        self->setPosition(spawnPositionGoofyRun->position());
        self->setRotation(spawnPositionGoofyRun->rotation());
    }
    if (animator) animator->Play(kGoofyRun);
    // Started on its own, so the horn's 0.5 second wait does not hold up the movement.
    StartSequence(Horn());
    while (elapsed < kRunSeconds) {
        const float dt = engine::Rt().time.deltaTime;
        self->Translate(self->forward() * (kRunSpeed * dt));
        // At speed 8 for 2 seconds the steps add up to about 16 units; the last frame may
        // overshoot slightly.
        elapsed += dt;
        co_await engine::NextFrame();
    }
    gameObject()->SetActive(false);
}

engine::Sequence Clown::Horn() {
    co_await engine::Wait(kHornDelay);
    if (sfxHorn) sfxHorn->Play();
}
