/*
 * Supplies the box shape for the collider base, with scale applied.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(BoxCollider);

ColliderShape BoxCollider::Shape(const glm::vec3& scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    // The absolute value keeps mirrored objects valid: size 2 at scale -3 gives half-extent 3.
    s.halfExtents = glm::abs(size * scale) * 0.5f;
    return s;
}

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("size", size);
}

}  // namespace engine
