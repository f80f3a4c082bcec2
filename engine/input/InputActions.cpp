/*
 * Answers, at the moment of the call, whether a named action was pressed this frame and what value
 * a named axis has, by walking the sources bound to the name and taking in what was fed directly.
 * The axis getters share one summing routine. Fed presses, touch presses and drags last until
 * EndFrame clears them, so queries must come before it, while held buttons, stick positions and
 * fed axes outlive the frame. Without an Input, only touch and fed values count.
 */
#include "engine/input/InputActions.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace engine {

void InputActions::SetBindings(InputBindings bindings) {
    bindings_ = std::move(bindings);
    if (!input_) return;
    // An axis without key sources is passed on too, with two empty lists. The sides may differ in
    // length: a D/A pair plus a lone positive Right gives {D, Right} and {A}.
    for (const auto& [axis, sources] : bindings_.axes) {
        std::vector<KeyCode> positive, negative;
        for (const AxisSource& s : sources) {
            if (s.kind != AxisSource::Kind::Keys) continue;
            if (s.positive != KeyCode::None) positive.push_back(s.positive);
            if (s.negative != KeyCode::None) negative.push_back(s.negative);
        }
        input_->SetAxisKeys(axis, std::move(positive), std::move(negative));
    }
}

bool InputActions::WasPressedThisFrame(std::string_view action) const {
    // A fed press counts even for a name with no bindings, so it is looked up before them.
    if (pressed_.count(std::string(action))) return true;
    auto it = bindings_.actions.find(action);
    if (it == bindings_.actions.end()) return false;
    for (const ActionSource& s : it->second) {
        switch (s.kind) {
            case ActionSource::Kind::Key:
                if (input_ && input_->GetKeyDown(s.key)) return true;
                break;
            case ActionSource::Kind::MouseButton:
                if (input_ && input_->GetMouseButtonDown(s.mouseButton)) return true;
                break;
            case ActionSource::Kind::TouchButton:
                if (touchDown_.count(s.touchButton)) return true;
                break;
            case ActionSource::Kind::GamepadButton:
                if (input_ && input_->GetGamepadButtonDown(s.padButton)) return true;
                break;
            case ActionSource::Kind::GamepadAxis:
                if (input_ && input_->GetGamepadAxisDown(s.padAxis)) return true;
                break;
        }
    }
    return false;
}

bool InputActions::WasTouchedThisFrame(std::string_view action) const {
    auto it = bindings_.actions.find(action);
    if (it == bindings_.actions.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [this](const ActionSource& s) {
        return s.kind == ActionSource::Kind::TouchButton && touchDown_.count(s.touchButton);
    });
}

namespace {
InputDevice DeviceOf(AxisSource::Kind kind) {
    switch (kind) {
        case AxisSource::Kind::Stick: return InputDevice::Touch;
        case AxisSource::Kind::Gamepad: return InputDevice::Gamepad;
        default: return InputDevice::KeyboardMouse;
    }
}
}  // namespace

// Levels (keys, stick positions, gamepad) go into `limited`, which is clamped; movement (mouse,
// drags, per-second gamepad) goes into `motion`, which is added after the clamp. Two held positive
// keys at scale 1 and a mouse delta of 12 at scale 0.1 give 1 + 1.2 = 2.2.
float InputActions::BoundAxis(std::string_view axis, std::optional<InputDevice> only) const {
    auto it = bindings_.axes.find(axis);
    if (it == bindings_.axes.end()) return 0;
    float limited = 0, motion = 0;
    for (const AxisSource& s : it->second) {
        if (only && DeviceOf(s.kind) != *only) continue;
        switch (s.kind) {
            case AxisSource::Kind::Keys:
                if (input_) {
                    float v = (input_->GetKey(s.positive) ? 1.0f : 0.0f) - (input_->GetKey(s.negative) ? 1.0f : 0.0f);
                    limited += v * s.scale;
                }
                break;
            case AxisSource::Kind::Stick:
                if (auto st = sticks_.find(s.stick); st != sticks_.end()) limited += st->second[s.component] * s.scale;
                if (auto d = drags_.find(s.stick); d != drags_.end()) motion += d->second[s.component] * s.scale;
                break;
            case AxisSource::Kind::Mouse:
                if (input_) motion += input_->mouseDelta()[s.component] * s.scale;
                break;
            case AxisSource::Kind::Gamepad: {
                if (!input_) break;
                // With a dead zone of 0.15, a value of -0.575 becomes -(0.425 / 0.85) = -0.5
                // before scaling.
                float v = input_->GetGamepadAxis(s.padAxis), size = std::abs(v);
                // Past the dead zone the stick's travel starts again from 0, so small moves stay fine.
                float live = size <= s.deadZone ? 0.0f : std::copysign((size - s.deadZone) / (1 - s.deadZone), v) * s.scale;
                // Multiplying by the frame time makes this a step for one frame, so the speed of
                // turning does not depend on the frame rate.
                if (s.perSecond) motion += live * input_->frameTime();
                else limited += live;
                break;
            }
        }
    }
    return std::clamp(limited, -1.0f, 1.0f) + motion;
}

float InputActions::GetAxis(std::string_view axis) const {
    auto it = axes_.find(axis);
    float fed = it == axes_.end() ? 0.0f : it->second;
    return fed + BoundAxis(axis);
}

float InputActions::GetAxisFrom(std::string_view axis, InputDevice device) const {
    float fed = 0;
    // Fed values count as keyboard and mouse, so asking for each device in turn includes them
    // once.
    if (auto it = axes_.find(axis); it != axes_.end() && device == InputDevice::KeyboardMouse) fed = it->second;
    return fed + BoundAxis(axis, device);
}

float InputActions::GetAxisRaw(std::string_view axis) const {
    float v = GetAxis(axis);
    if (std::abs(v) < 1e-6f) return 0;
    return v;
}

void InputActions::SetTouchButton(const std::string& name, bool down) {
    // Must run before the insert into touchHeld_, which is how a repeated `down` is told from a
    // new touch. A release in the same frame leaves touchDown_ alone, so a quick tap still counts
    // as a press.
    if (down && !touchHeld_.count(name)) touchDown_.insert(name);
    if (down) touchHeld_.insert(name);
    else touchHeld_.erase(name);
}

}  // namespace engine
