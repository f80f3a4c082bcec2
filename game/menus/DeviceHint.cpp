#include "game/menus/DeviceHint.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/scene/Registry.h"

REGISTER_COMPONENT(DeviceHint);

void DeviceHint::Fields(engine::FieldVisitor& v) {
    v.Field("touch", touch);
    v.Field("mouse", mouse);
    v.Field("gamepad", gamepad);
}

void DeviceHint::Awake() {
    label_ = GetComponent<engine::Label>();
    padText_ = gamepad;
    // The primary press of a pad is its A, whatever the bindings say.
    if (size_t hole = padText_.find("{0}"); hole != std::string::npos)
        padText_.replace(hole, 3, engine::GamepadButtonName(engine::GamepadButton::A));
}

void DeviceHint::Update() {
    if (!label_) return;
    const std::string* text = &mouse;
    switch (engine::Rt().input().lastDevice()) {
        case engine::InputDevice::Touch: text = &touch; break;
        case engine::InputDevice::Gamepad: text = &padText_; break;
        case engine::InputDevice::KeyboardMouse: break;
    }
    // Written only when it changes: a steady frame allocates nothing.
    if (label_->text != *text) label_->text = *text;
}
