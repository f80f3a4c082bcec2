/*
 * Builds a box's corners by adding each sign combination of its extents to its centre.
 */
#include "game/characters/BoundsExtensions.h"

void BoundsExtensions::GetCorners(const engine::Bounds& bounds, glm::vec3 (&corners)[8]) {
    const glm::vec3 c = bounds.center, e = bounds.extents;
    int i = 0;
    // Index 5, for example, is (-x, +y, -z).
    for (float sx : {1.0f, -1.0f})
        for (float sy : {1.0f, -1.0f})
            for (float sz : {1.0f, -1.0f}) corners[i++] = c + glm::vec3(sx * e.x, sy * e.y, sz * e.z);
}
