#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MeshAsset.h"

namespace engine::gl {

// A corner of a shape. `uv` runs 0..1 over each face (a label spans the face once); `uAxis` and
// `vAxis` are the local directions u and v run along (xyz) and how long the face is that way at
// scale 1 (w), so that a texture can repeat at a fixed size however the shape is stretched.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 uAxis;
    glm::vec4 vAxis;
};

// Triangles of a shape with one normal per face: the faceted low-poly look, no smoothing.
// Triangles wind counter-clockwise seen from outside (in a right-handed sense). Side faces read
// upright and unmirrored from outside: v runs up, u to the viewer's right.
std::vector<Vertex> BuildShape(MeshShape shape);

}  // namespace engine::gl
