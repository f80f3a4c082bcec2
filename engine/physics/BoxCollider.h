#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around `center`, turned with the object.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1};

    ColliderShape Shape(const glm::vec3& scale) const override;
    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
