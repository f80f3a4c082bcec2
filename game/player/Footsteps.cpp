#include "game/player/Footsteps.h"

#include "engine/core/Runtime.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(Footsteps);

void Footsteps::Fields(engine::FieldVisitor& v) { v.Field("sfxOutside", sfxOutside); }

void Footsteps::Validate(std::vector<std::string>& errors) const {
    if (sfxOutside.empty()) errors.push_back("no footstep sounds in sfxOutside");
}

void Footsteps::StartFootsteps() {
    if (playFootsteps) return;
    playFootsteps = true;
    footstepTimer = 0;
}

void Footsteps::Update() {
    if (!playFootsteps || sfxOutside.empty()) return;
    footstepTimer -= engine::Rt().time.deltaTime;
    if (footstepTimer > 0) return;
    int i = engine::Rt().random.Range(0, static_cast<int>(sfxOutside.size()));
    engine::AudioSource* step = sfxOutside[static_cast<size_t>(i)].get();
    if (step) step->Play();
    footstepTimer = (step && step->clip ? step->clip->length : 0) + footstepDelay;
}
