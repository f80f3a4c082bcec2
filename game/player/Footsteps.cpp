#include "game/player/Footsteps.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Registry.h"
#include "game/world/FloorSurface.h"

REGISTER_COMPONENT(Footsteps);

void Footsteps::Fields(engine::FieldVisitor& v) {
    v.Field("sfxOutside", sfxOutside);
    v.Field("sfxWood", sfxWood);
    v.Field("sfxTile", sfxTile);
}

void Footsteps::Validate(std::vector<std::string>& errors) const {
    if (sfxOutside.empty()) errors.push_back("no footstep sounds in sfxOutside");
}

void Footsteps::StartFootsteps() {
    if (playFootsteps) return;
    playFootsteps = true;
    footstepTimer = 0;
}

const std::vector<engine::Handle<engine::AudioSource>>& Footsteps::GetFootstepSfx() const {
    auto hit = engine::Rt().physics().Raycast(transform()->position(), {0, -1, 0}, floorRayLength);
    const FloorSurface* floor = hit && hit->gameObject() ? hit->gameObject()->GetComponentInParent<FloorSurface>() : nullptr;
    if (floor && floor->surface == "wood" && !sfxWood.empty()) return sfxWood;
    if (floor && floor->surface == "tile" && !sfxTile.empty()) return sfxTile;
    return sfxOutside;
}

void Footsteps::Update() {
    if (!playFootsteps || sfxOutside.empty()) return;
    footstepTimer -= engine::Rt().time.deltaTime;
    if (footstepTimer > 0) return;
    const auto& set = GetFootstepSfx();
    int i = engine::Rt().random.Range(0, static_cast<int>(set.size()));
    engine::AudioSource* step = set[static_cast<size_t>(i)].get();
    if (step) step->Play();
    footstepTimer = (step && step->clip ? step->clip->length : 0) + footstepDelay;
}
