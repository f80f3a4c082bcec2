/*
 * Turns input bindings into the short names shown to the player. ControlName picks one source of
 * an action to suit the device used last, while SourceNames lists all the sources it is given.
 * Both rely on SourceName, which chooses the wording by the kind of source and leaves keys and pad
 * buttons to the two switch tables.
 */
#include "game/player/ControlNames.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"

using engine::GamepadButton;
using engine::KeyCode;

namespace {
const char* const kTap = "点击";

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
        // Keys without a special spelling here keep the engine's own name.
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

// A key wins over a mouse button whatever their order: for a left mouse button followed by Return
// the result is "Enter". Empty means neither is bound.
std::string KeyboardName(const std::vector<engine::ActionSource>& sources) {
    for (const engine::ActionSource& s : sources)
        if (s.kind == engine::ActionSource::Kind::Key) return SourceName(s);
    for (const engine::ActionSource& s : sources)
        if (s.kind == engine::ActionSource::Kind::MouseButton) return SourceName(s);
    return "";
}

// Looks at pad buttons only. For an action whose pad source is an axis this is empty, and
// ControlName goes on to the keyboard name.
std::string GamepadName(const std::vector<engine::ActionSource>& sources) {
    for (const engine::ActionSource& s : sources)
        if (s.kind == engine::ActionSource::Kind::GamepadButton) return SourceName(s);
    return "";
}
}  // namespace

std::string ControlName(std::string_view action) {
    engine::Runtime& rt = engine::Rt();
    engine::InputDevice device = rt.input().lastDevice();
    // Touch needs no lookup, as every action gets the same word.
    if (device == engine::InputDevice::Touch) return kTap;
    const auto& actions = rt.actions().bindings().actions;
    auto it = actions.find(action);
    // An unknown action falls back to the tap word, so the caller gets some text to show.
    if (it == actions.end()) return kTap;
    std::string name = device == engine::InputDevice::Gamepad ? GamepadName(it->second) : "";
    // Reached for keyboard and mouse, and for a pad when the action has no pad button. If this is
    // empty as well, the tap word is used.
    if (name.empty()) name = KeyboardName(it->second);
    return name.empty() ? kTap : name;
}

std::string SourceName(const engine::ActionSource& control) {
    using Kind = engine::ActionSource::Kind;
    switch (control.kind) {
        case Kind::Key: return KeyShown(control.key);
        // Button 0 is left and 1 is right; every other number is shown as the middle button.
        case Kind::MouseButton: return control.mouseButton == 0 ? "鼠标左键" : control.mouseButton == 1 ? "鼠标右键" : "鼠标中键";
        case Kind::TouchButton: return control.touchButton;
        case Kind::GamepadButton: return PadShown(control.padButton);
        // The two triggers get short names; the other axes keep the engine's.
        case Kind::GamepadAxis:
            return control.padAxis == engine::GamepadAxis::LeftTrigger ? "LT"
                   : control.padAxis == engine::GamepadAxis::RightTrigger
                       ? "RT"
                       : engine::GamepadAxisName(control.padAxis);
    }
    return "";
}

std::string SourceNames(const std::vector<engine::ActionSource>& controls) {
    if (controls.empty()) return "未设定";
    // Each name on its own: a list of names is not a text the tables hold.
    std::string out;
    // The separator goes in only once something is written, so Return and LeftShoulder give "Enter
    // / LB", before any translation, with no slash at either end.
    for (const engine::ActionSource& c : controls)
        out += (out.empty() ? "" : " / ") + engine::Rt().strings.Translate(SourceName(c));
    return out;
}
