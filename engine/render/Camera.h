#pragma once
#include "engine/core/Component.h"

namespace engine {

// A perspective camera looking down its object's +Z.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 500;
    int depth = 0;           // the highest enabled camera draws the main view

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
