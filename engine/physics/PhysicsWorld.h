#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Subsystem.h"
#include "engine/scene/Layers.h"

namespace engine {

class Collider;
class GameObject;
class Transform;
struct Time;

// Whether a query sees trigger colliders; UseGlobal follows PhysicsWorld::queriesHitTriggers.
enum class QueryTriggers { UseGlobal, Collide, Ignore };

struct RaycastHit {
    glm::vec3 point{0};
    glm::vec3 normal{0};   // of the surface hit, unit length
    float distance = 0;    // from the ray's origin
    Collider* collider = nullptr;

    GameObject* gameObject() const;
    Transform* transform() const;
};

// Collision queries and trigger volumes over the enabled colliders (Bullet's collision module;
// no dynamics). Queries always see the transforms as they are at the moment of the call.
// Rays ignore colliders that contain their starting point.
// Shapes that only touch count as overlapping (boxes and volumes, trigger pairs).
class PhysicsWorld : public Subsystem {
public:
    static constexpr uint32_t kAllLayers = ~0u;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(const Time& time);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    bool queriesHitTriggers = true;

    // The nearest hit along `direction` (normalised here; a zero direction hits nothing).
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = kInfinity,
                                      uint32_t layerMask = Layers::kDefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Every collider the ray enters, nearest first.
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                       float maxDistance = kInfinity,
                                       uint32_t layerMask = Layers::kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal);
    // Colliders overlapping the box, each once, in a stable order.
    std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                      const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                      uint32_t layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::UseGlobal);
    // The same into `out` (emptied first), which keeps its storage from call to call.
    void OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                    uint32_t layerMask, QueryTriggers triggers, std::vector<Collider*>& out);
    // Sweeps an upright capsule (segment half-length `halfSegment` around `center`) along
    // `motion`; solid colliders only, skipping those on `ignore` and its descendants. Hits whose
    // surface faces away from the motion are skipped, so a capsule touching a wall may leave it.
    std::optional<RaycastHit> CapsuleSweep(const glm::vec3& center, float radius, float halfSegment,
                                           const glm::vec3& motion, const GameObject* ignore);

    size_t colliderCount() const;

    // Lets trigger volumes on layers `a` and `b` pair again, or keeps them apart (Layers'
    // matrix, which the assets set up at start).
    void IgnoreLayerCollision(int a, int b, bool ignore = true);

    // Collider registration (their enable/disable hooks call these).
    void Add(Collider* c);
    void Remove(Collider* c);

    void FixedStep() override;         // trigger enter / stay / exit
    void BeforeSceneUnload() override; // objects torn down with their scene hear no exits

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
