#pragma once
#include <initializer_list>

#include <glm/glm.hpp>

#include "engine/physics/Bounds.h"

// Corners of an axis-aligned box: x sign slowest, z fastest, plus before minus.
struct BoundsExtensions {
    static void GetCorners(const engine::Bounds& bounds, glm::vec3 (&corners)[8]);
};
