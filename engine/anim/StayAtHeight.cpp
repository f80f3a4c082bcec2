/*
 * Records the object's world y once in Start, then puts it back in each LateUpdate, leaving x and
 * z alone.
 */
#include "engine/anim/StayAtHeight.h"

#include "engine/core/Transform.h"
#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(StayAtHeight);

void StayAtHeight::Start() { height_ = transform()->position().y; }

void StayAtHeight::LateUpdate() {
    glm::vec3 at = transform()->position();
    if (at.y != height_) transform()->setPosition({at.x, height_, at.z});
}

}  // namespace engine
