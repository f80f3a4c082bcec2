#pragma once
// Bullet side of a collider; only the physics sources include this.
#include <cstdint>
#include <memory>

#include <btBulletCollisionCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/ColliderShape.h"

namespace engine {

struct PhysicsBody {
    btCollisionObject object;
    std::unique_ptr<btConvexShape> shape;
    ColliderShape spec;
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};     // the object's world scale when last posed
    uint64_t stamp = 0;     // transform change epoch when last posed
    bool posed = false;
    bool trigger = false;   // the flag as the broadphase knows it
    bool inWorld = false;
    size_t index = 0;       // in the world's collider list
    int layer = 0;          // the list of its layer it is in, and where
    size_t layerIndex = 0;
};

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

// The Bullet shape for `spec`: exact boxes and hulls (no rounding margin), capsules as they are.
std::unique_ptr<btConvexShape> BuildShape(const ColliderShape& spec);
// Whether two placed convex shapes touch or overlap.
bool ShapesOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb);

}  // namespace engine
