/*
 * Ties a collider's enabled state to its membership in the physics world and computes world poses
 * and bounds. Derived classes supply the scaled shape; bounds() combines it with the current
 * transform, without needing the world.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Fields.h"

namespace engine {

Collider::Collider() = default;

// After OnDisable world_ is null, so the collider is removed here only if it is still registered.
Collider::~Collider() {
    if (world_) world_->Remove(this);
}

void Collider::Fields(FieldVisitor& v) {
    v.Field("isTrigger", isTrigger);
    v.Field("center", center);
}

void Collider::OnEnable() {
    world_ = &Rt().physics();
    world_->Add(this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(this);
    world_ = nullptr;
}

void Collider::WorldPose(glm::vec3& position, glm::quat& rotation, glm::vec3& scale) const {
    const Transform* t = transform();
    // The transform scales the centre offset here, while the shape gets the scale separately
    // through Shape.
    position = t->TransformPoint(center);
    rotation = t->rotation();
    scale = t->lossyScale();
}

Bounds Collider::bounds() const {
    glm::vec3 p, s;
    glm::quat r;
    WorldPose(p, r, s);
    return ShapeBounds(Shape(s), p, r);
}

Bounds ShapeBounds(const ColliderShape& shape, const glm::vec3& position, const glm::quat& rotation) {
    glm::mat3 m = glm::mat3_cast(rotation);
    glm::mat3 a;
    // With absolute matrix entries, multiplying by half-sizes gives the box's greatest reach along
    // each world axis. A unit half-extent cube turned 45 degrees about Y reaches 0.707 + 0.707 =
    // 1.414 on X and Z.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) a[c][r] = std::abs(m[c][r]);
    switch (shape.kind) {
        case ColliderShape::Kind::Box: return {position, a * shape.halfExtents};
        case ColliderShape::Kind::Capsule: {
            glm::vec3 axis(0);
            // Only the segment between the cap centres is rotated; the radius reaches equally far
            // in every direction and is added afterwards.
            axis[shape.axis] = std::max(0.0f, shape.height * 0.5f - shape.radius);
            return {position, a * axis + glm::vec3(shape.radius)};
        }
        case ColliderShape::Kind::ConvexHull: {
            if (shape.points.empty()) return {position, glm::vec3(0)};
            // Starts inverted, so the first point sets both corners.
            glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
            for (auto& p : shape.points) {
                glm::vec3 w = position + rotation * p;
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
            return Bounds::FromMinMax(lo, hi);
        }
    }
    return {position, glm::vec3(0)};
}

}  // namespace engine
