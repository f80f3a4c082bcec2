/*
 * Stores a world box as centre and half-size, which reduces the point and overlap tests to
 * comparing distances per axis.
 */
#pragma once
#include <glm/glm.hpp>

namespace engine {

// An axis-aligned box in world space: centre and half-size.
struct Bounds {
    glm::vec3 center{0};
    glm::vec3 extents{0};

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }

    // Corners (0, 0, 0) and (2, 4, 6) give centre and extents (1, 2, 3). `lo` must not exceed `hi`
    // on any axis, or the extents turn negative.
    static Bounds FromMinMax(const glm::vec3& lo, const glm::vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }

    bool Contains(const glm::vec3& p) const {
        glm::vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    // Boxes that only touch count as intersecting.
    bool Intersects(const Bounds& o) const {
        glm::vec3 d = glm::abs(o.center - center);
        glm::vec3 r = extents + o.extents;
        return d.x <= r.x && d.y <= r.y && d.z <= r.z;
    }
};

}  // namespace engine
