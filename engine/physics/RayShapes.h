#pragma once
// Exact ray tests against the collider shapes (internal to the physics module).
#include <glm/glm.hpp>

namespace engine {

struct PhysicsBody;

// The distance `t` in [0, maxDistance] at which the unit ray enters the body, and the surface
// normal there. A ray that starts inside the shape does not hit it.
bool RayShape(const PhysicsBody& body, const glm::vec3& origin, const glm::vec3& dir, float maxDistance, float& t,
              glm::vec3& normal);

}  // namespace engine
