/*
 * Turns a camera's pose and lens into six inward-facing planes, then rejects a box as soon as one
 * plane has it wholly behind.
 */
#include "engine/render/GeometryUtility.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
Plane Through(const glm::vec3& normal, const glm::vec3& point) {
    glm::vec3 n = glm::normalize(normal);
    return {n, -glm::dot(n, point)};
}
}  // namespace

std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera) {
    const Transform* t = camera.transform();
    glm::vec3 eye = t->position(), f = t->forward(), r = t->right(), u = t->up();
    // Half the view's height and width at distance 1: 60 degrees and 16:9 give about 0.577 and
    // 1.026.
    float tanV = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    float tanH = tanV * camera.aspect;
    // Each side normal is square to its edge of the view: on the left, (r + f tanH) . (f - r tanH)
    // = 0.
    return {
        Through(r + f * tanH, eye),   // left
        Through(-r + f * tanH, eye),  // right
        Through(u + f * tanV, eye),   // bottom
        Through(-u + f * tanV, eye),  // top
        Through(f, eye + f * camera.nearClipPlane),
        Through(-f, eye + f * camera.farClipPlane),
    };
}

bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
    for (const Plane& p : planes) {
        // The box corner furthest along the plane's normal.
        glm::vec3 corner = bounds.center + glm::vec3(p.normal.x >= 0 ? bounds.extents.x : -bounds.extents.x,
                                                     p.normal.y >= 0 ? bounds.extents.y : -bounds.extents.y,
                                                     p.normal.z >= 0 ? bounds.extents.z : -bounds.extents.z);
        // If even this corner is behind the plane, so is the whole box; a corner exactly on it
        // still counts as inside.
        if (p.GetDistanceToPoint(corner) < 0) return false;
    }
    return true;
}

}  // namespace engine
