/*
 * Makes the clown harmless, plays its death and lowers it after a delay.
 */
#include "game/characters/states/DeathState.h"

void DeathState::Enter() {
    MotherClownState::Enter();
    _motherClown.killsYouUponTouch = false;
    if (_motherClown.animationHandler) _motherClown.animationHandler->AnimateDeath();
    _motherClown.StartSequence(CorrectYPos());
}

engine::Sequence DeathState::CorrectYPos() {
    co_await engine::Wait(kSinkDelay);
    engine::Transform* t = _motherClown.transform();
    // Read after the wait, so x and z are current and only the height changes.
    const glm::vec3 p = t->position();
    t->setPosition({p.x, kLyingHeight, p.z});
}
