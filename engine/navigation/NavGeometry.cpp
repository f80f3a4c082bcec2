/*
 * Turns a centre and size into eight corners, through a transform or along the world axes, in one
 * numbering that face tables can rely on, and tests corners against the world limit.
 */
#include "engine/navigation/NavGeometry.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

namespace {
// Corner 5 is binary 101, so it gets +x, -y and +z.
glm::vec3 CornerOffset(int i, const glm::vec3& half) {
    return {(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
}
}  // namespace

NavBox WorldBox(const Transform& transform, const glm::vec3& center, const glm::vec3& size) {
    const glm::mat4 m = transform.localToWorldMatrix();
    NavBox box;
    for (int i = 0; i < 8; ++i) box.corners[i] = glm::vec3(m * glm::vec4(center + CornerOffset(i, size * 0.5f), 1));
    return box;
}

NavBox AxisBox(const glm::vec3& center, const glm::vec3& size) {
    NavBox box;
    for (int i = 0; i < 8; ++i) box.corners[i] = center + CornerOffset(i, size * 0.5f);
    return box;
}

bool WithinNavBounds(const NavBox& box) {
    // Finiteness is tested first because a NaN compares false with the limit and would slip
    // through.
    for (const glm::vec3& c : box.corners)
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(c[i]) || std::abs(c[i]) > kNavWorldLimit) return false;
    return true;
}

}  // namespace engine
