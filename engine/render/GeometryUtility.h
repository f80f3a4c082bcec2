#pragma once
#include <array>

#include <glm/glm.hpp>

#include "engine/physics/Bounds.h"

namespace engine {

class Camera;

// A plane: the points p with dot(normal, p) + distance == 0; normal unit length.
struct Plane {
    glm::vec3 normal{0, 1, 0};
    float distance = 0;

    float GetDistanceToPoint(const glm::vec3& p) const { return glm::dot(normal, p) + distance; }
    bool GetSide(const glm::vec3& p) const { return GetDistanceToPoint(p) > 0; }
};

// The six planes of a camera's view volume, normals pointing inwards, in the order left,
// right, bottom, top, near, far; from the camera's pose, field of view, clip planes and aspect.
std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);

// True when the box is inside the planes or crosses them. Like every such quick test it may
// say true for a box just outside a corner of the volume, never false for one inside.
bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);

}  // namespace engine
