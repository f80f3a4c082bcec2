#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// A collider's shape in its own rotated frame, with the object's scale already applied.
struct ColliderShape {
    enum class Kind { Box, Capsule, ConvexHull };
    Kind kind = Kind::Box;
    glm::vec3 halfExtents{0.5f};     // Box
    float radius = 0.5f;             // Capsule
    float height = 2;                // Capsule: end to end, caps included
    int axis = 1;                    // Capsule: 0 X, 1 Y, 2 Z
    std::vector<glm::vec3> points;   // ConvexHull

    bool operator==(const ColliderShape&) const = default;
};

}  // namespace engine
