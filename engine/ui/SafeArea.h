#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UIRect.h"

namespace engine {

// Keeps an element clear of a phone's camera notch and rounded corners. Phones held sideways
// are at least 2:1 (2340x1080 is 2.17:1) and hide a notch at one short side and their corners;
// desktop windows and tablets (16:9, 4:3) have none. On a shape that wide the element's
// rectangle gives up `side` reference pixels left and right and `bottom` below.
class SafeArea : public Component {
public:
    static constexpr float kPhoneAspect = 2.0f;
    float side = 64;
    float bottom = 24;

    void Fields(FieldVisitor& v) override;
    ScreenRect Inset(ScreenRect rect, glm::vec2 canvasSize) const;
};

}  // namespace engine
