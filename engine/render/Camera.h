#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A perspective camera looking down its object's +Z.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 500;
    int depth = 0;           // the highest enabled camera draws the main view
    float aspect = 16.0f / 9.0f;  // width over height of the view it draws into

    glm::vec3 position() const;
    glm::vec3 forward() const;

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
