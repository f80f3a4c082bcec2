#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/input/Input.h"

namespace engine {

class Assets;

// What feeds one named action: a keyboard key, a mouse button, an on-screen touch button, a
// gamepad button or a gamepad axis pushed past half way (a trigger).
struct ActionSource {
    enum class Kind { Key, MouseButton, TouchButton, GamepadButton, GamepadAxis };
    Kind kind = Kind::Key;
    KeyCode key = KeyCode::None;
    int mouseButton = 0;
    std::string touchButton;
    engine::GamepadButton padButton = engine::GamepadButton::Count;
    engine::GamepadAxis padAxis = engine::GamepadAxis::Count;
    bool operator==(const ActionSource&) const = default;
};

// What feeds one named axis: a pair of keys (+1 / -1), mouse motion along x or y (pixels this
// frame times the scale), one component of an on-screen touch stick, or a gamepad axis past its
// dead zone (times the scale, and per second of the frame when it turns the view).
struct AxisSource {
    enum class Kind { Keys, Mouse, Stick, Gamepad };
    Kind kind = Kind::Keys;
    KeyCode positive = KeyCode::None, negative = KeyCode::None;
    int component = 0;  // 0 x, 1 y (mouse and stick)
    std::string stick;
    float scale = 1;
    engine::GamepadAxis padAxis = engine::GamepadAxis::Count;
    float deadZone = 0.15f;
    bool perSecond = false;
    bool operator==(const AxisSource&) const = default;
};

// The input-action configuration: every action and axis the game reads, with its sources.
struct InputBindings {
    std::map<std::string, std::vector<ActionSource>, std::less<>> actions;
    std::map<std::string, std::vector<AxisSource>, std::less<>> axes;

    // The names the game reads, declared by the game before the runtime starts. A bindings file
    // must bind every declared name and no other; with nothing declared any name goes.
    static void Declare(std::vector<std::string> actions, std::vector<std::string> axes);
    static const std::vector<std::string>& DeclaredActions();
    static const std::vector<std::string>& DeclaredAxes();

    // Reads a bindings document. Each problem is reported as "<file>: <entry>: <what>"; any
    // problem leaves `out` untouched and returns false.
    static bool FromJson(const nlohmann::json& document, const std::string& file, InputBindings& out,
                         std::vector<std::string>& errors);
    // Reads "input.json" from the assets folders.
    static bool Load(const Assets& assets, InputBindings& out, std::vector<std::string>& errors);

    // Reads a document of changes over `base`: the form of the bindings file with every section
    // and name optional; a name given replaces that entry whole (all its sources). Problems are
    // reported as FromJson does, and any problem leaves `base` untouched.
    static bool Override(const nlohmann::json& document, const std::string& file, InputBindings& base,
                         std::vector<std::string>& errors);
    // The entries that differ from `defaults`, as a document Override reads back.
    nlohmann::json ChangesFrom(const InputBindings& defaults) const;
};

}  // namespace engine
