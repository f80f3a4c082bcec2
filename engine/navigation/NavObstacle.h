#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/navigation/NavGeometry.h"

namespace engine {

// A box cut out of the navigation mesh (with the agents' radius around it), whatever its height.
// Centre and size are in the object's local space.
class NavObstacle : public Component {
public:
    glm::vec3 center{0};
    glm::vec3 size{1};

    NavBox worldBox() const;

    void Fields(FieldVisitor& v) override;
    void Validate(std::vector<std::string>& errors) const override;
};

}  // namespace engine
