/*
 * Converts a pointer position into a stick value and shifts the knob by the same clamped offset.
 * Press records the knob's resting place; release or disabling restores it and zeroes the stick.
 */
#include "engine/ui/TouchStick.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputActions.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(TouchStick);

void TouchStick::Fields(FieldVisitor& v) {
    v.Field("control", control);
    v.Field("radius", radius);
    v.Field("knob", knob);
}

void TouchStick::OnPointerDown(glm::vec2 point) {
    // Skipped while already held: a second press would otherwise record the displaced knob as its
    // resting place.
    if (UIRect* k = knob.get(); k && !held_) knobMin_ = k->offsetMin, knobMax_ = k->offsetMax;
    held_ = true;
    OnDrag(point);
}

void TouchStick::OnDrag(glm::vec2 point) {
    if (!held_) return;
    ScreenRect r = ComputeRect(gameObject(), Rt().ui().canvasSize());
    glm::vec2 offset = point - (r.min + r.max) * 0.5f;
    float len = glm::length(offset);
    float reach = radius > 0 ? radius : 1;
    if (len > reach) offset *= reach / len;
    // With radius 80, a point 160 right of the middle is cut to 80 and gives x = 1.
    Set(glm::vec2(offset.x, -offset.y) / reach);
    if (UIRect* k = knob.get()) k->offsetMin = knobMin_ + offset, k->offsetMax = knobMax_ + offset;
}

void TouchStick::OnPointerUp() {
    if (!held_) return;
    held_ = false;
    Set({0, 0});
    if (UIRect* k = knob.get()) k->offsetMin = knobMin_, k->offsetMax = knobMax_;
}

void TouchStick::OnDisable() { OnPointerUp(); }

void TouchStick::Set(glm::vec2 value) { Rt().actions().SetTouchStick(control, value); }

}  // namespace engine
