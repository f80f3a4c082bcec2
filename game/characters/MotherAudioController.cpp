/*
 * Starts and stops two audio sources; the eating one also runs as a timed sequence that plays,
 * waits two seconds and stops.
 */
#include "game/characters/MotherAudioController.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(MotherAudioController);

void MotherAudioController::Fields(engine::FieldVisitor& v) {
    v.Field("eatingSfx", eatingSfx, engine::Required);
    v.Field("sfxScreaming", sfxScreaming, engine::Required);
}

// The sequence is static and gets its own handle, so it touches no member of this component after
// the wait.
engine::Sequence MotherAudioController::PlayEating() { return Burst(eatingSfx); }

// Holds a handle: the sound may be gone by the time the burst ends.
engine::Sequence MotherAudioController::Burst(engine::Handle<engine::AudioSource> sfx) {
    if (sfx) sfx->Play();
    co_await engine::Wait(kEatingBurstSeconds);
    if (sfx) sfx->Stop();
}

// Silences the source at once but does not shorten a burst's wait.
void MotherAudioController::StopEating() {
    if (eatingSfx) eatingSfx->Stop();
}

void MotherAudioController::StartScreaming() {
    if (sfxScreaming) sfxScreaming->Play();
}

void MotherAudioController::StopScreaming() {
    if (sfxScreaming) sfxScreaming->Stop();
}
