/*
 * Turns device events into state that the game polls. The Feed methods set held state, which lasts
 * until a later event changes it, and one-frame flags for the moment of a press; EndFrame clears
 * the flags, so it must run after the game has read them and before the next frame's events are
 * fed. Feeds also note the device used last. Name tables translate between enums and text.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {
// Indexed by KeyCode, so the order must match the enum. An enum value added without a name leaves
// a null pointer at the end.
constexpr std::array<const char*, static_cast<size_t>(KeyCode::Count)> kNames = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Return", "Escape", "Tab", "Backspace", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt", "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
constexpr std::array<const char*, static_cast<size_t>(GamepadButton::Count)> kPadNames = {
    "A", "B", "X", "Y", "Back", "Start", "LeftShoulder", "RightShoulder", "LeftStick", "RightStick",
    "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};
constexpr std::array<const char*, static_cast<size_t>(GamepadAxis::Count)> kPadAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
// Past this a stick or trigger counts as the player using the pad (resting sticks drift a little).
constexpr float kPadActivity = 0.3f;
}  // namespace

GamepadButton GamepadButtonFromName(std::string_view name) {
    for (size_t i = 0; i < kPadNames.size(); ++i)
        if (name == kPadNames[i]) return static_cast<GamepadButton>(i);
    return GamepadButton::Count;
}

std::string GamepadButtonName(GamepadButton b) { return b < GamepadButton::Count ? kPadNames[static_cast<size_t>(b)] : ""; }

GamepadAxis GamepadAxisFromName(std::string_view name) {
    for (size_t i = 0; i < kPadAxisNames.size(); ++i)
        if (name == kPadAxisNames[i]) return static_cast<GamepadAxis>(i);
    return GamepadAxis::Count;
}

std::string GamepadAxisName(GamepadAxis a) { return a < GamepadAxis::Count ? kPadAxisNames[static_cast<size_t>(a)] : ""; }

KeyCode KeyFromName(std::string_view name) {
    // Starts at 1 because index 0 is None, which is also the answer for unknown names.
    for (size_t i = 1; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

std::string KeyName(KeyCode key) { return kNames[static_cast<size_t>(key)]; }

float Input::GetAxisRaw(std::string_view axis) const {
    // Makes a stick digital: 0.4 gives 0, 0.6 gives 1, -0.6 gives -1.
    auto stick = [](float v) { return v > 0.5f ? 1.0f : v < -0.5f ? -1.0f : 0.0f; };
    float keys = 0;
    if (auto it = axisKeys_.find(axis); it != axisKeys_.end()) {
        auto held = [this](const std::vector<KeyCode>& list) {
            return std::any_of(list.begin(), list.end(), [this](KeyCode k) { return GetKey(k); });
        };
        // Opposite keys held together cancel to 0, and the stick then decides.
        keys = (held(it->second.positive) ? 1.0f : 0.0f) - (held(it->second.negative) ? 1.0f : 0.0f);
    }
    if (keys != 0) return keys;
    if (axis == "Horizontal") return stick(GetGamepadAxis(GamepadAxis::LeftX));
    // The pad reports down as positive, so the sign is turned to make up 1.
    if (axis == "Vertical") return stick(-GetGamepadAxis(GamepadAxis::LeftY));
    return 0;
}

void Input::SetAxisKeys(std::string_view axis, std::vector<KeyCode> positive, std::vector<KeyCode> negative) {
    // Replaces both key lists of the axis, defaults included.
    axisKeys_.insert_or_assign(std::string(axis), AxisKeys{std::move(positive), std::move(negative)});
}

void Input::FeedKey(KeyCode k, bool pressed) {
    if (k == KeyCode::None) return;
    lastDevice_ = InputDevice::KeyboardMouse;
    // Repeated press events for a held key raise no new flag. A press and release within one frame
    // still leaves the flag set.
    if (pressed && !held_[Index(k)]) down_[Index(k)] = true;
    held_[Index(k)] = pressed;
}

void Input::FeedMouseButton(int button, bool pressed) {
    if (button < 0 || button >= 3) return;
    lastDevice_ = InputDevice::KeyboardMouse;
    if (pressed && !mouseHeld_[static_cast<size_t>(button)]) mouseDown_[static_cast<size_t>(button)] = true;
    mouseHeld_[static_cast<size_t>(button)] = pressed;
}

void Input::FeedMousePosition(glm::vec2 p) {
    if (hasMousePos_ && p != mousePos_) lastDevice_ = InputDevice::KeyboardMouse;
    // Several moves in one frame add up: x going 100, 103, 107 gives 7.
    if (hasMousePos_) mouseDelta_ += p - mousePos_;
    hasMousePos_ = true;
    mousePos_ = p;
}

void Input::FeedGamepadButton(GamepadButton b, bool pressed) {
    if (b >= GamepadButton::Count) return;
    lastDevice_ = InputDevice::Gamepad;
    if (pressed && !padHeld_[Index(b)]) padDown_[Index(b)] = true;
    padHeld_[Index(b)] = pressed;
}

void Input::FeedGamepadAxis(GamepadAxis a, float value) {
    if (a >= GamepadAxis::Count) return;
    float& now = padAxes_[Index(a)];
    // Compares with the previous value, so it must run before now is overwritten: 0.4 to 0.6
    // raises the flag, 0.6 to 0.9 does not.
    if (std::abs(value) >= 0.5f && std::abs(now) < 0.5f) padAxisDown_[Index(a)] = true;
    if (std::abs(value) > kPadActivity) lastDevice_ = InputDevice::Gamepad;
    now = value;
}

void Input::FeedGamepadConnected(bool connected) {
    // Pads share one state, so it is cleared only when the last one goes.
    gamepads_ = std::max(0, gamepads_ + (connected ? 1 : -1));
    // A pad pulled out lets go of everything it held.
    if (gamepads_ > 0) return;
    padHeld_.fill(false);
    padAxes_.fill(0);
    if (lastDevice_ == InputDevice::Gamepad) lastDevice_ = InputDevice::KeyboardMouse;
}

glm::vec2 Input::TakeRumble() {
    glm::vec2 r(rumbleStrength_, rumbleSeconds_);
    // Cleared on reading, so a request is handed out once.
    rumbleStrength_ = rumbleSeconds_ = 0;
    return r;
}

void Input::EndFrame() {
    padDown_.fill(false);
    padAxisDown_.fill(false);
    down_.fill(false);
    mouseDown_.fill(false);
    tapDown_ = false;
    mouseDelta_ = glm::vec2(0);
}

}  // namespace engine
