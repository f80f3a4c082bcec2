/*
 * Turns a control into the short text the player reads. ControlName chooses by kind, and KeyShown
 * and PadShown swap in arrows and short forms for some names and leave the rest to the engine.
 * ControlNames translates each result and joins them, while ControlName alone returns its text
 * untranslated.
 */
#include "game/menus/ControlNames.h"

#include "engine/core/Runtime.h"

using engine::GamepadButton;
using engine::KeyCode;

namespace {
std::string KeyShown(KeyCode key) {
    switch (key) {
        case KeyCode::UpArrow: return "↑";
        case KeyCode::DownArrow: return "↓";
        case KeyCode::LeftArrow: return "←";
        case KeyCode::RightArrow: return "→";
        case KeyCode::Return: return "Enter";
        case KeyCode::Escape: return "Esc";
        case KeyCode::LeftShift: return "Left Shift";
        case KeyCode::RightShift: return "Right Shift";
        case KeyCode::LeftControl: return "Left Ctrl";
        case KeyCode::RightControl: return "Right Ctrl";
        case KeyCode::LeftAlt: return "Left Alt";
        case KeyCode::RightAlt: return "Right Alt";
        // A key not listed above still gets a name, so the cases are needed only where the
        // engine's name should not be shown.
        default: return engine::KeyName(key);
    }
}

std::string PadShown(GamepadButton b) {
    switch (b) {
        case GamepadButton::LeftShoulder: return "LB";
        case GamepadButton::RightShoulder: return "RB";
        case GamepadButton::LeftStick: return "L3";
        case GamepadButton::RightStick: return "R3";
        case GamepadButton::DPadUp: return "D-pad ↑";
        case GamepadButton::DPadDown: return "D-pad ↓";
        case GamepadButton::DPadLeft: return "D-pad ←";
        case GamepadButton::DPadRight: return "D-pad →";
        default: return engine::GamepadButtonName(b);
    }
}
}  // namespace

std::string ControlName(const engine::ActionSource& control) {
    using Kind = engine::ActionSource::Kind;
    switch (control.kind) {
        case Kind::Key: return KeyShown(control.key);
        // 0 is the left button and 1 the right; any other number is shown as the middle one.
        case Kind::MouseButton: return control.mouseButton == 0 ? "鼠标左键" : control.mouseButton == 1 ? "鼠标右键" : "鼠标中键";
        case Kind::TouchButton: return control.touchButton;
        case Kind::GamepadButton: return PadShown(control.padButton);
        case Kind::GamepadAxis:
            return control.padAxis == engine::GamepadAxis::LeftTrigger ? "LT"
                   : control.padAxis == engine::GamepadAxis::RightTrigger
                       ? "RT"
                       : engine::GamepadAxisName(control.padAxis);
    }
    // Reached only by a kind the switch does not list.
    return "";
}

std::string ControlNames(const std::vector<engine::ActionSource>& controls) {
    // An empty list gets a text of its own, so an unbound control does not show as a blank.
    if (controls.empty()) return "未设定";
    // Each name on its own: a list of names is not a text the tables hold.
    std::string out;
    // The separator is added once out holds something: "E" and then "RB" become "E / RB".
    for (const engine::ActionSource& c : controls)
        out += (out.empty() ? "" : " / ") + engine::Rt().strings.Translate(ControlName(c));
    return out;
}
