#include "engine/ui/TouchButton.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputActions.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace engine {

REGISTER_COMPONENT(TouchButton);

void TouchButton::Fields(FieldVisitor& v) { v.Field("control", control); }

void TouchButton::OnPointerDown(glm::vec2) {
    held_ = true;
    Rt().actions().SetTouchButton(control, true);
}

void TouchButton::OnPointerUp() {
    if (!held_) return;
    held_ = false;
    Rt().actions().SetTouchButton(control, false);
}

// Hidden under a finger (the game hides buttons that cannot act): let go, never stuck down.
void TouchButton::OnDisable() { OnPointerUp(); }

}  // namespace engine
