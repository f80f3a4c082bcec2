#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(CapsuleCollider);

ColliderShape CapsuleCollider::Shape(const glm::vec3& scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.axis = std::clamp(direction, 0, 2);
    // The radius follows the larger of the two cross axes, as a squashed capsule cannot exist.
    glm::vec3 a = glm::abs(scale);
    float cross = s.axis == 0 ? std::max(a.y, a.z) : s.axis == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
    s.radius = std::abs(radius) * cross;
    s.height = std::max(std::abs(height) * a[s.axis], 2 * s.radius);
    return s;
}

void CapsuleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("radius", radius);
    v.Field("height", height);
    v.Field("direction", direction);
}

}  // namespace engine
