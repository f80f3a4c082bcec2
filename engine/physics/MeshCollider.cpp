/*
 * Builds a convex hull from the stored points, or a box when there are fewer than four, and checks
 * whether an earlier shape still matches without building a new hull.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(MeshCollider);

ColliderShape MeshCollider::Shape(const glm::vec3& scale) const {
    ColliderShape s;
    if (hullPoints.size() < 4) {
        s.kind = ColliderShape::Kind::Box;
        s.halfExtents = glm::abs(size * scale) * 0.5f;
        return s;
    }
    s.kind = ColliderShape::Kind::ConvexHull;
    // Points are relative to the object's origin; the shape's frame sits at the centre.
    for (auto& p : hullPoints) s.points.push_back((p - center) * scale);
    return s;
}

bool MeshCollider::ShapeIs(const ColliderShape& shape, const glm::vec3& scale) const {
    // The box fallback leaves the point list empty, so the base comparison allocates nothing.
    if (hullPoints.size() < 4) return Collider::ShapeIs(shape, scale);
    if (shape.kind != ColliderShape::Kind::ConvexHull || shape.points.size() != hullPoints.size()) return false;
    // Repeats the arithmetic of Shape term for term; the comparison is exact, so a change to one
    // formula must be made in both.
    for (size_t i = 0; i < hullPoints.size(); ++i)
        if (shape.points[i] != (hullPoints[i] - center) * scale) return false;
    return true;
}

void MeshCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("size", size);
    v.Field("hullPoints", hullPoints);
}

}  // namespace engine
