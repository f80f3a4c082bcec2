#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/input/InputBindings.h"

namespace engine {

class Input;

// The input-action layer: named actions (pressed in one frame only) and named axes. Each is
// fed by its bindings (keys, mouse and on-screen touch controls, read from the runtime's input
// as it is at the moment of asking) and by direct feeding (play scripts), added together.
class InputActions {
public:
    explicit InputActions(Input* input = nullptr) : input_(input) {}

    bool ready() const { return ready_; }
    void setReady(bool r) { ready_ = r; }

    // The runtime's own raw axes of the same names follow the keys bound here.
    void SetBindings(InputBindings bindings);
    const InputBindings& bindings() const { return bindings_; }

    bool WasPressedThisFrame(std::string_view action) const;
    // Pressed this frame through one of its on-screen touch buttons.
    bool WasTouchedThisFrame(std::string_view action) const;
    // Key and stick contributions add up to at most 1 either way; mouse motion is not limited.
    float GetAxis(std::string_view axis) const;
    float GetAxisRaw(std::string_view axis) const;
    // The part of an axis one kind of device gives: keys and mouse (with what is fed), touch
    // controls, or the gamepad; each part limited on its own.
    float GetAxisFrom(std::string_view axis, InputDevice device) const;

    // Feeding: a press shows in the frame being built; an axis holds until changed.
    void Press(const std::string& action) { pressed_.insert(action); }
    void SetAxis(const std::string& axis, float value) { axes_[axis] = value; }

    // On-screen touch controls, by name. Touching a button counts as a press in that frame;
    // a stick holds its position (each component -1..1) until moved.
    void SetTouchButton(const std::string& name, bool down);
    void SetTouchStick(const std::string& name, glm::vec2 value) { sticks_[name] = glm::clamp(value, -1.0f, 1.0f); }
    bool touchButtonHeld(std::string_view name) const { return touchHeld_.count(std::string(name)) > 0; }
    glm::vec2 touchStick(std::string_view name) const {
        auto it = sticks_.find(name);
        return it == sticks_.end() ? glm::vec2(0) : it->second;
    }
    // A finger dragged over a touch look area: reference pixels this frame (y down, like the
    // mouse), read through the same stick bindings, unlimited like mouse motion.
    void AddTouchDrag(const std::string& name, glm::vec2 delta) { drags_[name] += delta; }

    void EndFrame() {
        pressed_.clear();
        touchDown_.clear();
        drags_.clear();
    }

private:
    // From every source, or only from one kind of device's.
    float BoundAxis(std::string_view axis, std::optional<InputDevice> only = std::nullopt) const;

    Input* input_;
    bool ready_ = true;
    InputBindings bindings_;
    std::set<std::string> pressed_;
    std::map<std::string, float, std::less<>> axes_;
    std::set<std::string> touchHeld_, touchDown_;
    std::map<std::string, glm::vec2, std::less<>> sticks_, drags_;
};

}  // namespace engine
