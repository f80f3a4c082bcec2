/*
 * Gathers the players in a box around the object and, while detection is on, raises an event each
 * frame one of them sees it. Sight takes two tests: the watched box must be in the camera's
 * frustum, and a ray from the camera to one of its corners must meet this object's body first. The
 * box query also works alone, whether or not detection is on.
 */
#include "game/characters/PlayerDetector.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/GeometryUtility.h"
#include "engine/scene/Registry.h"
#include "game/characters/BoundsExtensions.h"
#include "game/player/Player.h"

REGISTER_COMPONENT(PlayerDetector);

void PlayerDetector::Fields(engine::FieldVisitor& v) {
    v.Field("playerLayer", playerLayer);
    v.Field("boxCollider", boxCollider, engine::Required);
}

void PlayerDetector::Validate(std::vector<std::string>& errors) const {
    if (playerLayer == 0) errors.push_back("playerLayer is an empty layer mask");
}

void PlayerDetector::Update() {
    if (!detectionEnabled) return;
    if (IsAnyoneLookingAtMe(PlayersWithinRadius(kLookingRadius))) OnPlayerLooking.Raise();
}

// Returning by value copies the shared list, so the result outlives later queries.
std::vector<Player*> PlayerDetector::GetPlayersWithinRadius(int radius) const { return PlayersWithinRadius(radius); }

const std::vector<Player*>& PlayerDetector::PlayersWithinRadius(int radius) const {
    // A scale of (1, 2, 1) and a radius of 10 give half extents of (10, 20, 10).
    const glm::vec3 halfExtents = transform()->localScale() * static_cast<float>(radius);
    engine::Rt().physics().OverlapBox(transform()->position(), halfExtents, glm::quat(1, 0, 0, 0),
                                      static_cast<uint32_t>(playerLayer), engine::QueryTriggers::UseGlobal, found_);
    players_.clear();
    // Adds one entry per collider, null where it has no Player, so callers must test each entry.
    for (engine::Collider* c : found_) players_.push_back(c->GetComponent<Player>());
    return players_;
}

bool PlayerDetector::IsAnyoneLookingAtMe(const std::vector<Player*>& players) const {
    for (Player* p : players) {
        if (!p || !p->playerCamera) continue;
        if (IsVisibleFrom(*p->playerCamera)) return true;
    }
    return false;
}

bool PlayerDetector::IsVisibleFrom(const engine::Camera& camera) const {
    if (!boxCollider) return false;
    const engine::Bounds bounds = boxCollider->bounds();
    // Spares the eight rays below when the box is out of view.
    if (!engine::TestPlanesAABB(engine::CalculateFrustumPlanes(camera), bounds)) return false;
    glm::vec3 corners[8];
    BoundsExtensions::GetCorners(bounds, corners);
    const glm::vec3 eye = camera.transform()->position();
    for (const glm::vec3& corner : corners) {
        auto hit = engine::Rt().physics().Raycast(eye, corner - eye);
        if (!hit) continue;
        // The hit must be on a direct child of this object; a hit on the object itself does not
        // count.
        const engine::Transform* parent = hit->transform()->parent();
        if (parent && parent->gameObject() == gameObject()) return true;
    }
    return false;
}
