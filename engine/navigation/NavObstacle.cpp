/*
 * Turns the local box into the world-space box the navigation mesh is cut with, and validates that
 * same world box.
 */
#include "engine/navigation/NavObstacle.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(NavObstacle);

NavBox NavObstacle::worldBox() const { return WorldBox(*transform(), center, size); }

void NavObstacle::Fields(FieldVisitor& v) {
    v.Field("center", center);
    v.Field("size", size);
}

void NavObstacle::Validate(std::vector<std::string>& errors) const {
    // Zero counts as wrong as well as negative, and the two checks are independent, so one box can
    // report both errors.
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) errors.push_back("NavObstacle size must be positive on every axis");
    if (!WithinNavBounds(worldBox()))
        errors.push_back("NavObstacle reaches beyond " + std::to_string(static_cast<int>(kNavWorldLimit)) +
                         " units of the origin");
}

}  // namespace engine
