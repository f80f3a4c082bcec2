#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// A scene light; the component's enabled flag is honoured every frame.
class Light : public Component {
public:
    enum class Type { Point = 0, Spot = 1, Directional = 2 };

    Type type = Type::Point;
    glm::vec4 color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    // Casts shadows: meant for a room's main light and street lamps. The few such lights nearest
    // the view cast them; the rest light through everything.
    bool shadows = false;

    void Fields(FieldVisitor& v) override;
};

}  // namespace engine
