#include "engine/input/Input.h"

#include <array>

namespace engine {

namespace {
constexpr std::array<const char*, static_cast<size_t>(KeyCode::Count)> kNames = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
    "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Space", "Return", "Escape", "Tab", "Backspace", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt", "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
}  // namespace

KeyCode KeyFromName(std::string_view name) {
    for (size_t i = 1; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

std::string KeyName(KeyCode key) { return kNames[static_cast<size_t>(key)]; }

float Input::GetAxisRaw(std::string_view axis) const {
    auto pair = [this](KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
        float v = 0;
        if (GetKey(pos1) || GetKey(pos2)) v += 1;
        if (GetKey(neg1) || GetKey(neg2)) v -= 1;
        return v;
    };
    if (axis == "Horizontal") return pair(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
    if (axis == "Vertical") return pair(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
    return 0;
}

void Input::FeedKey(KeyCode k, bool pressed) {
    if (k == KeyCode::None) return;
    if (pressed && !held_[Index(k)]) down_[Index(k)] = true;
    held_[Index(k)] = pressed;
}

void Input::FeedMouseButton(int button, bool pressed) {
    if (button < 0 || button >= 3) return;
    if (pressed && !mouseHeld_[static_cast<size_t>(button)]) mouseDown_[static_cast<size_t>(button)] = true;
    mouseHeld_[static_cast<size_t>(button)] = pressed;
}

void Input::FeedMousePosition(glm::vec2 p) {
    if (hasMousePos_) mouseDelta_ += p - mousePos_;
    hasMousePos_ = true;
    mousePos_ = p;
}

void Input::EndFrame() {
    down_.fill(false);
    mouseDown_.fill(false);
    mouseDelta_ = glm::vec2(0);
}

}  // namespace engine
