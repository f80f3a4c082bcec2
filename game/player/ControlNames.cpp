#include "game/player/ControlNames.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"

namespace {
const char* const kTap = "点击";
const char* const kMouseButtons[] = {"鼠标左键", "鼠标右键", "鼠标中键"};

std::string KeyboardName(const std::vector<engine::ActionSource>& sources) {
    for (const engine::ActionSource& s : sources)
        if (s.kind == engine::ActionSource::Kind::Key) return engine::KeyName(s.key);
    for (const engine::ActionSource& s : sources)
        if (s.kind == engine::ActionSource::Kind::MouseButton && s.mouseButton >= 0 && s.mouseButton < 3)
            return kMouseButtons[s.mouseButton];
    return "";
}

std::string GamepadName(const std::vector<engine::ActionSource>& sources) {
    for (const engine::ActionSource& s : sources)
        if (s.kind == engine::ActionSource::Kind::GamepadButton) return engine::GamepadButtonName(s.padButton);
    return "";
}
}  // namespace

std::string ControlName(std::string_view action) {
    engine::Runtime& rt = engine::Rt();
    engine::InputDevice device = rt.input().lastDevice();
    if (device == engine::InputDevice::Touch) return kTap;
    const auto& actions = rt.actions().bindings().actions;
    auto it = actions.find(action);
    if (it == actions.end()) return kTap;
    std::string name = device == engine::InputDevice::Gamepad ? GamepadName(it->second) : "";
    if (name.empty()) name = KeyboardName(it->second);
    return name.empty() ? kTap : name;
}
