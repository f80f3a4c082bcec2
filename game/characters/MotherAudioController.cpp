#include "game/characters/MotherAudioController.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(MotherAudioController);

void MotherAudioController::Fields(engine::FieldVisitor& v) {
    v.Field("eatingSfx", eatingSfx);
    v.Field("sfxScreaming", sfxScreaming);
}

void MotherAudioController::Validate(std::vector<std::string>& errors) const {
    if (!eatingSfx) errors.push_back("eatingSfx is not set");
    if (!sfxScreaming) errors.push_back("sfxScreaming is not set");
}

engine::Sequence MotherAudioController::PlayEating() { return Burst(eatingSfx); }

// Holds a handle: the sound may be gone by the time the burst ends.
engine::Sequence MotherAudioController::Burst(engine::Handle<engine::AudioSource> sfx) {
    if (sfx) sfx->Play();
    co_await engine::Wait(kEatingBurstSeconds);
    if (sfx) sfx->Stop();
}

void MotherAudioController::StopEating() {
    if (eatingSfx) eatingSfx->Stop();
}

void MotherAudioController::StartScreaming() {
    if (sfxScreaming) sfxScreaming->Play();
}

void MotherAudioController::StopScreaming() {
    if (sfxScreaming) sfxScreaming->Stop();
}
