#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// Stands for a model's collision: the convex hull of `hullPoints` (local space) when there are
// at least four, otherwise a box of `size` around `center`.
class MeshCollider : public Collider {
public:
    glm::vec3 size{1};
    std::vector<glm::vec3> hullPoints;

    ColliderShape Shape(const glm::vec3& scale) const override;
    bool ShapeIs(const ColliderShape& shape, const glm::vec3& scale) const override;
    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
