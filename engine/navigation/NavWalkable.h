#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/navigation/NavGeometry.h"

namespace engine {

// A box whose top agents walk on; the navigation mesh is cut from these when a scene loads.
// Centre and size are in the object's local space.
class NavWalkable : public Component {
public:
    glm::vec3 center{0};
    glm::vec3 size{1};

    NavBox worldBox() const;

    void Fields(FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;
};

}  // namespace engine
