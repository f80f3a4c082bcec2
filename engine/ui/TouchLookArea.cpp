/*
 * Turns a held finger's positions into drag steps for the input actions, each measured from the
 * point before.
 */
#include "engine/ui/TouchLookArea.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputActions.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(TouchLookArea);

void TouchLookArea::Fields(FieldVisitor& v) { v.Field("control", control); }

void TouchLookArea::OnPointerDown(glm::vec2 point) {
    held_ = true;
    last_ = point;
}

void TouchLookArea::OnDrag(glm::vec2 point) {
    if (!held_) return;
    // Moving from x 100 to 108 and then to 110 adds 8, then 2.
    Rt().actions().AddTouchDrag(control, point - last_);
    last_ = point;
}

}  // namespace engine
