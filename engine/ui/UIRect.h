#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

struct ScreenRect {
    glm::vec2 min{0}, max{0};
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
    glm::vec2 size() const { return max - min; }
};

// Placement of a UI element inside its parent element (or the screen): anchors are fractions
// of the parent's rectangle, offsets are reference pixels (1280x720 canvas, y down).
class UIRect : public Component {
public:
    glm::vec2 anchorMin{0, 0};
    glm::vec2 anchorMax{1, 1};
    glm::vec2 offsetMin{0, 0};
    glm::vec2 offsetMax{0, 0};

    void Fields(FieldVisitor& v) override;
};

// The element's rectangle in reference pixels, through its ancestors' UIRects.
ScreenRect ComputeRect(const GameObject* go, glm::vec2 canvasSize = {1280, 720});

}  // namespace engine
