#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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

// A gamepad in the common layout (SDL's game controller names: A is the bottom face button).
enum class GamepadButton {
    A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, LeftStick, RightStick,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
GamepadButton GamepadButtonFromName(std::string_view name);  // Count when unknown
std::string GamepadButtonName(GamepadButton b);
GamepadAxis GamepadAxisFromName(std::string_view name);  // Count when unknown
std::string GamepadAxisName(GamepadAxis a);

// Which kind of control the player touched last: prompts and on-screen controls follow it.
enum class InputDevice { KeyboardMouse, Gamepad, Touch };

// The runtime's own keyboard and pointer state (beside the action layer). Backends and the
// play-script runner feed it; "down" flags last the one frame after they were fed.
class Input {
public:
    bool GetKey(KeyCode k) const { return held_[Index(k)]; }
    bool GetKeyDown(KeyCode k) const { return down_[Index(k)]; }
    bool GetMouseButton(int button) const { return button >= 0 && button < 3 && mouseHeld_[button]; }
    bool GetMouseButtonDown(int button) const { return button >= 0 && button < 3 && mouseDown_[button]; }
    // The primary press of any device: the left button, a tap on the game's view or the pad's A.
    bool GetPrimaryPressDown() const {
        return GetMouseButtonDown(0) || tapDown_ || GetGamepadButtonDown(GamepadButton::A);
    }
    // A finger went down on the game's view this frame.
    bool GetTapDown() const { return tapDown_; }
    glm::vec2 mousePosition() const { return mousePos_; }
    // How far the pointer moved this frame (screen units, y down).
    glm::vec2 mouseDelta() const { return mouseDelta_; }
    // Raw "Horizontal"/"Vertical" from their keys (WASD and the arrows unless given others)
    // and the pad's left stick: -1, 0 or 1.
    float GetAxisRaw(std::string_view axis) const;
    void SetAxisKeys(std::string_view axis, std::vector<KeyCode> positive, std::vector<KeyCode> negative);

    // While locked the window keeps the pointer hidden and reports only its motion (mouse look).
    void SetCursorLocked(bool locked) { cursorLocked_ = locked; }
    bool cursorLocked() const { return cursorLocked_; }

    // Sticks -1..1 (y down, as the pad reports), triggers 0..1.
    bool GetGamepadButton(GamepadButton b) const { return b < GamepadButton::Count && padHeld_[Index(b)]; }
    bool GetGamepadButtonDown(GamepadButton b) const { return b < GamepadButton::Count && padDown_[Index(b)]; }
    float GetGamepadAxis(GamepadAxis a) const { return a < GamepadAxis::Count ? padAxes_[Index(a)] : 0.0f; }
    // An axis pushed past half way this frame (a trigger pulled counts as a press).
    bool GetGamepadAxisDown(GamepadAxis a) const { return a < GamepadAxis::Count && padAxisDown_[Index(a)]; }
    bool gamepadConnected() const { return gamepads_ > 0; }

    InputDevice lastDevice() const { return lastDevice_; }
    // Seconds the current frame stands for (stick look turns at a rate, not by a distance).
    float frameTime() const { return frameTime_; }
    void SetFrameTime(float seconds) { frameTime_ = seconds; }

    // A rumble the game asks for (0..1 for `seconds`); the window backend plays it on the pad.
    void Rumble(float strength, float seconds) {
        rumbleStrength_ = strength;
        rumbleSeconds_ = seconds;
    }
    // The pending rumble, once: strength and seconds, or zeros.
    glm::vec2 TakeRumble();

    void FeedKey(KeyCode k, bool pressed);
    void FeedMouseButton(int button, bool pressed);
    void FeedMousePosition(glm::vec2 p);
    void FeedGamepadButton(GamepadButton b, bool pressed);
    void FeedGamepadAxis(GamepadAxis a, float value);
    void FeedGamepadConnected(bool connected);
    void FeedDevice(InputDevice d) { lastDevice_ = d; }
    // A finger went down on the game's view (not on a control). Not the left mouse button: a
    // tap made to look about must not also press what that button is bound to.
    void FeedTap() {
        lastDevice_ = InputDevice::Touch;
        tapDown_ = true;
    }
    void EndFrame();

private:
    template <class E>
    static size_t Index(E e) { return static_cast<size_t>(e); }
    std::array<bool, static_cast<size_t>(KeyCode::Count)> held_{}, down_{};
    struct AxisKeys {
        std::vector<KeyCode> positive, negative;
    };
    std::map<std::string, AxisKeys, std::less<>> axisKeys_{
        {"Horizontal", {{KeyCode::D, KeyCode::RightArrow}, {KeyCode::A, KeyCode::LeftArrow}}},
        {"Vertical", {{KeyCode::W, KeyCode::UpArrow}, {KeyCode::S, KeyCode::DownArrow}}}};
    std::array<bool, 3> mouseHeld_{}, mouseDown_{};
    bool tapDown_ = false;
    glm::vec2 mousePos_{0};
    bool cursorLocked_ = false;
    glm::vec2 mouseDelta_{0};
    bool hasMousePos_ = false;  // the first position fed is where the pointer starts, not a move
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> padHeld_{}, padDown_{};
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> padAxes_{};
    std::array<bool, static_cast<size_t>(GamepadAxis::Count)> padAxisDown_{};
    int gamepads_ = 0;
    InputDevice lastDevice_ = InputDevice::KeyboardMouse;
    float frameTime_ = 1.0f / 60;
    float rumbleStrength_ = 0, rumbleSeconds_ = 0;
};

}  // namespace engine
