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

void MeshCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("size", size);
    v.Field("hullPoints", hullPoints);
}

}  // namespace engine
