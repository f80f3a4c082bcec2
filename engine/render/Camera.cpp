/*
 * Takes the camera's place and view direction from its object's transform at each call, and offers
 * scene files four settings; `aspect` is not among them.
 */
#include "engine/render/Camera.h"

#include "engine/core/Transform.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(Camera);

glm::vec3 Camera::position() const { return transform()->position(); }
glm::vec3 Camera::forward() const { return transform()->forward(); }

void Camera::Fields(FieldVisitor& v) {
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClipPlane", nearClipPlane);
    v.Field("farClipPlane", farClipPlane);
    v.Field("depth", depth);
}

}  // namespace engine
