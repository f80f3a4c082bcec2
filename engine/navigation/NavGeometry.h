#pragma once
#include <array>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Transform;

// A box in world space by its eight corners. Corner i sits on the +x side when bit 0 is set,
// +y for bit 1 and +z for bit 2, in the box's own axes.
struct NavBox {
    std::array<glm::vec3, 8> corners;
    bool operator==(const NavBox&) const = default;
};

// A box of `size` around `center`, both in the transform's local space, taken to world space
// with the transform's whole chain (position, rotation, scale).
NavBox WorldBox(const Transform& transform, const glm::vec3& center, const glm::vec3& size);
// An axis-aligned box in world space.
NavBox AxisBox(const glm::vec3& center, const glm::vec3& size);

// A box placed far off would ask Recast for a heightfield of hundreds of megabytes, so boxes stay
// within kNavWorldLimit of the origin on every axis and a mesh's grid holds at most kMaxNavCells.
// The largest level is about 100 by 25 units (34,000 cells).
constexpr float kNavWorldLimit = 1000;
constexpr int kMaxNavCells = 1 << 20;
// Every corner finite and within the limit.
bool WithinNavBounds(const NavBox& box);

// What the mesh is cut from: boxes whose tops are walked on, and boxes that carve them.
struct NavGeometry {
    std::vector<NavBox> walkable;
    std::vector<NavBox> obstacles;
    bool operator==(const NavGeometry&) const = default;
};

// The agent the mesh is made for, and the voxel grid it is built on (world units, degrees).
struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;
    float cellSize = 0.25f;
    float cellHeight = 0.05f;  // the mesh lies up to this far above the surfaces
    bool operator==(const NavBuildSettings&) const = default;
};

}  // namespace engine
