#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MeshAsset.h"

namespace engine::gl {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
};

// Triangles of a shape with one normal per face: the faceted low-poly look, no smoothing.
// Triangles wind counter-clockwise seen from outside (in a right-handed sense).
std::vector<Vertex> BuildShape(MeshShape shape);

}  // namespace engine::gl
