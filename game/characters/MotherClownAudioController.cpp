#include "game/characters/MotherClownAudioController.h"

#include "engine/scene/Registry.h"

REGISTER_COMPONENT(MotherClownAudioController);

void MotherClownAudioController::Fields(engine::FieldVisitor& v) { v.Field("sfxLaughing", sfxLaughing, engine::Required); }

void MotherClownAudioController::Validate(std::vector<std::string>& errors) const {
    if (sfxLaughing && !sfxLaughing->clip) errors.push_back("sfxLaughing has no clip");
}

engine::Sequence MotherClownAudioController::PlayLaugh() { return Laugh(sfxLaughing); }

// A laugh without a clip lasts no time, but still a frame, so a loop over it cannot spin.
engine::Sequence MotherClownAudioController::Laugh(engine::Handle<engine::AudioSource> sfx) {
    float length = sfx && sfx->clip ? sfx->clip->length : 0;
    if (sfx) sfx->Play();
    co_await engine::Wait(length);
}

void MotherClownAudioController::StopLaughing() {
    if (sfxLaughing) sfxLaughing->Stop();
}
