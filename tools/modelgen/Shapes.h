#pragma once
#include <array>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "Recipe.h"

namespace modelgen {

using Triangle = std::array<glm::vec3, 3>;

// A part's triangles in its own unit frame, each wound counter-clockwise seen from outside.
std::vector<Triangle> BuildShape(const Part& part);

// Where a triangle of BuildShape(part) (in the part's unit frame) takes its texture: glTF's
// texture space, v down from the picture's top.
std::array<glm::vec2, 3> ShapeUV(const Part& part, const Triangle& t);

// Euler degrees as the engine turns them: about y, then x, then z.
glm::quat Euler(glm::vec3 degrees);

// The part's local placement: move, then rotate (the engine's Euler order), then scale.
glm::mat4 PartMatrix(const Part& part);

}  // namespace modelgen
