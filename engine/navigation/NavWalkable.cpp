/*
 * Gives the mesh build its world-space walkable box, and validates the box after the object's
 * transform is applied.
 */
#include "engine/navigation/NavWalkable.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(NavWalkable);

NavBox NavWalkable::worldBox() const { return WorldBox(*transform(), center, size); }

void NavWalkable::Fields(FieldVisitor& v) {
    v.Field("center", center);
    v.Field("size", size);
}

void NavWalkable::Validate(std::vector<std::string>& errors) const {
    // One flat axis is enough to fail: a size of (4, 0, 4) is reported, as the test is <= 0.
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) errors.push_back("NavWalkable size must be positive on every axis");
    if (!WithinNavBounds(worldBox()))
        errors.push_back("NavWalkable reaches beyond " + std::to_string(static_cast<int>(kNavWorldLimit)) +
                         " units of the origin");
}

}  // namespace engine
