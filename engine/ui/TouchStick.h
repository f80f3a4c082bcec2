#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRect.h"

namespace engine {

// An on-screen stick of the input-action layer: dragging from its middle sets the stick to
// the offset over `radius` (x right, y up, each -1..1, at most 1 long); letting go centres it.
// The `knob` element, if set, follows the drag.
class TouchStick : public Component, public IPointerHandler {
public:
    std::string control;
    float radius = 80;  // reference pixels
    Handle<UIRect> knob;

    void Fields(FieldVisitor& v) override;
    void OnPointerDown(glm::vec2 point) override;
    void OnDrag(glm::vec2 point) override;
    void OnPointerUp() override;

protected:
    void OnDisable() override;

private:
    void Set(glm::vec2 value);
    glm::vec2 knobMin_{0}, knobMax_{0};
    bool held_ = false;
};

}  // namespace engine
