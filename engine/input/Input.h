#pragma once
#include <array>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Tab, Backspace, LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

KeyCode KeyFromName(std::string_view name);  // KeyCode::None when unknown
std::string KeyName(KeyCode key);

// The runtime's own keyboard and pointer state (beside the action layer). Backends and the
// play-script runner feed it; "down" flags last the one frame after they were fed.
class Input {
public:
    bool GetKey(KeyCode k) const { return held_[Index(k)]; }
    bool GetKeyDown(KeyCode k) const { return down_[Index(k)]; }
    bool GetMouseButton(int button) const { return button >= 0 && button < 3 && mouseHeld_[button]; }
    bool GetMouseButtonDown(int button) const { return button >= 0 && button < 3 && mouseDown_[button]; }
    glm::vec2 mousePosition() const { return mousePos_; }
    // How far the pointer moved this frame (screen units, y down).
    glm::vec2 mouseDelta() const { return mouseDelta_; }
    // Raw "Horizontal"/"Vertical" from WASD and the arrows: -1, 0 or 1.
    float GetAxisRaw(std::string_view axis) const;

    // While locked the window keeps the pointer hidden and reports only its motion (mouse look).
    void SetCursorLocked(bool locked) { cursorLocked_ = locked; }
    bool cursorLocked() const { return cursorLocked_; }

    void FeedKey(KeyCode k, bool pressed);
    void FeedMouseButton(int button, bool pressed);
    void FeedMousePosition(glm::vec2 p);
    void EndFrame();

private:
    static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
    std::array<bool, static_cast<size_t>(KeyCode::Count)> held_{}, down_{};
    std::array<bool, 3> mouseHeld_{}, mouseDown_{};
    glm::vec2 mousePos_{0};
    bool cursorLocked_ = false;
    glm::vec2 mouseDelta_{0};
    bool hasMousePos_ = false;  // the first position fed is where the pointer starts, not a move
};

}  // namespace engine
