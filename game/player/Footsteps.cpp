#include "game/player/Footsteps.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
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

// The nearest surface under the player: a floor's own, or an area laid on it (a trigger on the
// "Ignore Raycast" layer, such as a kitchen's tiles), or none.
const std::vector<engine::Handle<engine::AudioSource>>& Footsteps::GetFootstepSfx() const {
    // From the knees down, since the player's position is at its feet, on the floor itself.
    glm::vec3 from = transform()->position() + glm::vec3(0, 0.5f, 0);
    auto hits = engine::Rt().physics().RaycastAll(from, {0, -1, 0}, floorRayLength, ~0u,
                                                  engine::QueryTriggers::Collide);
    const FloorSurface* floor = nullptr;
    for (const auto& hit : hits) {
        engine::GameObject* go = hit.gameObject();
        if (!go || go == gameObject() || go->transform()->IsChildOf(transform()->root())) continue;
        floor = go->GetComponentInParent<FloorSurface>();
        if (floor || !hit.collider->isTrigger) break;
    }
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
