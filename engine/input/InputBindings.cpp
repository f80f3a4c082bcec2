/*
 * Turns JSON documents into checked lists of sources per action and axis, and turns changed
 * entries back into JSON. Reading a whole document and reading changes over a base run the same
 * section reader, which carries on after a mistake so that one pass reports as many as it can.
 * Both fill a local copy and hand it over only when everything passed. The declared names, kept in
 * static lists, decide which names are accepted, so they have to be set before anything is read.
 */
#include "engine/input/InputBindings.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/ParseJson.h"
#include "engine/scene/Assets.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Far beyond any sensible sensitivity; an axis value a thousand times a full press is a mistake.
constexpr int kMaxScale = 1000;

// Holds references to the caller's file name and error list, so it must not outlive the call that
// made it. Every method here that returns false has already reported at least one error;
// PlayerBindings::Load relies on this, since it looks at the error list and not at the result of
// Override.
struct Reader {
    const std::string& file;
    std::vector<std::string>& errors;
    void Fail(const std::string& entry, const std::string& what) { errors.push_back(file + ": " + entry + ": " + what); }

    // Only the keys in `allowed` may appear.
    bool OnlyKeys(const json& j, const std::string& entry, std::initializer_list<const char*> allowed) {
        // No early exit, so each unknown setting gets its own error.
        bool ok = true;
        for (auto& [k, v] : j.items()) {
            bool known = false;
            for (const char* a : allowed) known = known || k == a;
            if (!known) {
                Fail(entry, "unknown setting \"" + k + "\"");
                ok = false;
            }
        }
        return ok;
    }
    bool Key(const json& j, const std::string& entry, KeyCode& out) {
        if (!j.is_string()) {
            Fail(entry, "a key name must be a string");
            return false;
        }
        // KeyCode::None doubles as "no such key", so a binding can never name it. On failure `out`
        // is left at None, which does no harm because Section drops a source that failed.
        out = KeyFromName(j.get<std::string>());
        if (out == KeyCode::None) Fail(entry, "unknown key \"" + j.get<std::string>() + "\"");
        return out != KeyCode::None;
    }
    bool Name(const json& j, const std::string& entry, std::string& out) {
        // The type test has to come first: get<std::string>() throws on a value that is not a
        // string.
        if (!j.is_string() || j.get<std::string>().empty()) {
            Fail(entry, "a control name must be a non-empty string");
            return false;
        }
        out = j.get<std::string>();
        return true;
    }
    bool Component(const json& j, const std::string& entry, int& out) {
        // A JSON value of another type simply compares unequal to the text, so no separate type
        // check is needed.
        if (j == "x" || j == "y") {
            out = j == "x" ? 0 : 1;
            return true;
        }
        Fail(entry, "the axis must be \"x\" or \"y\"");
        return false;
    }
    bool Scale(const json& j, const std::string& entry, float& out) {
        // Without the setting `out` keeps its default of 1, which is also why ToJson may leave out
        // a scale of 1.
        if (!j.contains("scale")) return true;
        float scale = 0;
        if (!JsonFloat(j["scale"], scale) || std::abs(scale) > kMaxScale) {
            Fail(entry, "\"scale\" must be a number from -" + std::to_string(kMaxScale) + " to " + std::to_string(kMaxScale));
            return false;
        }
        out = scale;
        return true;
    }

    bool PadAxis(const json& j, const std::string& entry, GamepadAxis& out) {
        // Count stands for "no axis", so a value that is not a string and an unknown name end in
        // the same error.
        out = j.is_string() ? GamepadAxisFromName(j.get<std::string>()) : GamepadAxis::Count;
        if (out != GamepadAxis::Count) return true;
        Fail(entry, "\"gamepadAxis\" must be LeftX, LeftY, RightX, RightY, LeftTrigger or RightTrigger");
        return false;
    }

    bool Action(const json& j, const std::string& entry, ActionSource& out) {
        // Exactly one member is demanded, so the order of the tests below cannot matter, and an
        // extra setting such as "scale" is refused here.
        if (!j.is_object() || j.size() != 1) {
            Fail(entry, "a binding is an object with one of \"key\", \"mouseButton\", \"touchButton\", \"gamepadButton\", \"gamepadAxis\"");
            return false;
        }
        if (j.contains("key")) {
            out.kind = ActionSource::Kind::Key;
            return Key(j["key"], entry, out.key);
        }
        if (j.contains("mouseButton")) {
            out.kind = ActionSource::Kind::MouseButton;
            int button = -1;
            if (!JsonInt(j["mouseButton"], button) || button < 0 || button > 2) {
                Fail(entry, "\"mouseButton\" must be 0 (left), 1 (right) or 2 (middle)");
                return false;
            }
            out.mouseButton = button;
            return true;
        }
        if (j.contains("touchButton")) {
            out.kind = ActionSource::Kind::TouchButton;
            return Name(j["touchButton"], entry, out.touchButton);
        }
        if (j.contains("gamepadButton")) {
            out.kind = ActionSource::Kind::GamepadButton;
            out.padButton = j["gamepadButton"].is_string() ? GamepadButtonFromName(j["gamepadButton"].get<std::string>())
                                                           : GamepadButton::Count;
            if (out.padButton != GamepadButton::Count) return true;
            Fail(entry, "\"gamepadButton\" must name a button (A, B, X, Y, Start, LeftShoulder, DPadUp...)");
            return false;
        }
        if (j.contains("gamepadAxis")) {
            out.kind = ActionSource::Kind::GamepadAxis;
            return PadAxis(j["gamepadAxis"], entry, out.padAxis);
        }
        // Reached when the single member is none of the kinds above. With nothing allowed,
        // OnlyKeys reports it as unknown and returns false.
        return OnlyKeys(j, entry, {});
    }

    // The first identifying member found picks the kind, in the order mouse, stick, gamepadAxis,
    // key pair. Each branch then allows only its own settings, so a mix such as "mouse" with
    // "stick" is reported as an unknown setting instead of being half used.
    bool Axis(const json& j, const std::string& entry, AxisSource& out) {
        if (!j.is_object()) {
            Fail(entry, "a binding is an object");
            return false;
        }
        if (j.contains("mouse")) {
            out.kind = AxisSource::Kind::Mouse;
            return OnlyKeys(j, entry, {"mouse", "scale"}) && Component(j["mouse"], entry, out.component) &&
                   Scale(j, entry, out.scale);
        }
        if (j.contains("stick")) {
            out.kind = AxisSource::Kind::Stick;
            if (!j.contains("axis")) {
                Fail(entry, "a stick binding needs \"axis\": \"x\" or \"y\"");
                return false;
            }
            return OnlyKeys(j, entry, {"stick", "axis", "scale"}) && Name(j["stick"], entry, out.stick) &&
                   Component(j["axis"], entry, out.component) && Scale(j, entry, out.scale);
        }
        if (j.contains("gamepadAxis")) {
            out.kind = AxisSource::Kind::Gamepad;
            bool ok = OnlyKeys(j, entry, {"gamepadAxis", "scale", "deadZone", "perSecond"}) &&
                      PadAxis(j["gamepadAxis"], entry, out.padAxis) && Scale(j, entry, out.scale);
            // The dead zone must stay below 1 because BoundAxis divides by 1 - deadZone; 0 is
            // allowed and turns the zone off. This check and the next run even if `ok` is already
            // false, so their errors appear in the same pass.
            if (j.contains("deadZone") && (!JsonFloat(j["deadZone"], out.deadZone) || out.deadZone < 0 || out.deadZone >= 1)) {
                Fail(entry, "\"deadZone\" must be a number from 0 up to (not including) 1");
                ok = false;
            }
            if (j.contains("perSecond")) {
                if (j["perSecond"].is_boolean()) out.perSecond = j["perSecond"].get<bool>();
                else {
                    Fail(entry, "\"perSecond\" must be true or false");
                    ok = false;
                }
            }
            return ok;
        }
        if (j.contains("positive") || j.contains("negative")) {
            out.kind = AxisSource::Kind::Keys;
            bool ok = OnlyKeys(j, entry, {"positive", "negative", "scale"}) && Scale(j, entry, out.scale);
            // The call stands left of `&& ok` so that the key is still checked after an earlier
            // failure. One side is enough; the other then stays None.
            if (j.contains("positive")) ok = Key(j["positive"], entry, out.positive) && ok;
            if (j.contains("negative")) ok = Key(j["negative"], entry, out.negative) && ok;
            return ok;
        }
        Fail(entry, "a binding needs \"positive\"/\"negative\" keys, \"mouse\", \"stick\" or \"gamepadAxis\"");
        return false;
    }

    // A partial section (changes over the defaults) may leave out any name, or be left out.
    template <class Source, class ReadOne>
    bool Section(const json& doc, const char* section, const std::vector<std::string>& declared,
                 std::map<std::string, std::vector<Source>, std::less<>>& out, ReadOne readOne, bool partial = false) {
        if (!doc.contains(section)) {
            if (partial) return true;
            Fail(section, "missing");
            return false;
        }
        const json& s = doc[section];
        if (!s.is_object()) {
            Fail(section, "must be an object of names to lists of bindings");
            return false;
        }
        bool ok = true;
        // Names left out are looked for here, names that should not be there in the loop below. An
        // empty `declared` list switches both checks off.
        for (auto& name : declared)
            if (!partial && !s.contains(name)) {
                Fail(std::string(section) + "." + name, "missing");
                ok = false;
            }
        for (auto& [name, list] : s.items()) {
            std::string entry = std::string(section) + "." + name;
            if (!declared.empty() && std::find(declared.begin(), declared.end(), name) == declared.end()) {
                Fail(entry, "the game reads no such name");
                ok = false;
                continue;
            }
            if (!list.is_array()) {
                Fail(entry, "must be a list of bindings");
                ok = false;
                continue;
            }
            auto& sources = out[name];
            // In Override, `out` starts with the base's sources, so clearing is what makes a given
            // name replace its entry whole. An empty list is valid and leaves the name with no
            // sources.
            sources.clear();
            for (size_t i = 0; i < list.size(); ++i) {
                // A fresh source per item gives settings left out their defaults and keeps one
                // item's values from reaching the next. The entry text carries the index, so a bad
                // second binding reads like "input.json: actions.Jump[1]: unknown key ...".
                Source src;
                if (readOne(list[i], entry + "[" + std::to_string(i) + "]", src)) sources.push_back(std::move(src));
                else ok = false;
            }
        }
        return ok;
    }
};

}  // namespace

namespace {
std::vector<std::string>& Declared(bool actions) {
    // Statics inside a function are made on the first call, so the lists exist whenever Declare or
    // a reader first asks for them.
    static std::vector<std::string> actionNames, axisNames;
    return actions ? actionNames : axisNames;
}
}  // namespace

// Replaces both lists as a whole. Bindings that were already read are not checked again.
void InputBindings::Declare(std::vector<std::string> actions, std::vector<std::string> axes) {
    Declared(true) = std::move(actions);
    Declared(false) = std::move(axes);
}

const std::vector<std::string>& InputBindings::DeclaredActions() { return Declared(true); }
const std::vector<std::string>& InputBindings::DeclaredAxes() { return Declared(false); }

bool InputBindings::FromJson(const json& document, const std::string& file, InputBindings& out,
                             std::vector<std::string>& errors) {
    Reader r{file, errors};
    if (!document.is_object()) {
        r.Fail("document", "must be an object with \"actions\" and \"axes\"");
        return false;
    }
    InputBindings read;
    bool ok = r.OnlyKeys(document, "document", {"actions", "axes"});
    // The section is read before `&& ok` is evaluated, so mistakes in both sections are reported
    // even when the first one fails.
    ok = r.Section(document, "actions", DeclaredActions(), read.actions,
                   [&](const json& j, const std::string& e, ActionSource& s) { return r.Action(j, e, s); }) && ok;
    ok = r.Section(document, "axes", DeclaredAxes(), read.axes,
                   [&](const json& j, const std::string& e, AxisSource& s) { return r.Axis(j, e, s); }) && ok;
    if (ok) out = std::move(read);
    return ok;
}

bool InputBindings::Override(const json& document, const std::string& file, InputBindings& base,
                             std::vector<std::string>& errors) {
    Reader r{file, errors};
    if (!document.is_object()) {
        r.Fail("document", "must be an object with \"actions\" and \"axes\"");
        return false;
    }
    // Starting from a copy keeps the sources of every name the document does not mention, and
    // leaves `base` as it was if a later entry turns out to be wrong.
    InputBindings read = base;
    bool ok = r.OnlyKeys(document, "document", {"actions", "axes"});
    // The final `true` marks the section as partial: a missing section or name is no error, but an
    // undeclared name still is.
    ok = r.Section(document, "actions", DeclaredActions(), read.actions,
                   [&](const json& j, const std::string& e, ActionSource& s) { return r.Action(j, e, s); }, true) && ok;
    ok = r.Section(document, "axes", DeclaredAxes(), read.axes,
                   [&](const json& j, const std::string& e, AxisSource& s) { return r.Axis(j, e, s); }, true) && ok;
    if (ok) base = std::move(read);
    return ok;
}

namespace {
// Writes a single member per source, the form Reader::Action demands, so that a saved document can
// be read back.
json ToJson(const ActionSource& s) {
    switch (s.kind) {
        case ActionSource::Kind::Key: return {{"key", KeyName(s.key)}};
        case ActionSource::Kind::MouseButton: return {{"mouseButton", s.mouseButton}};
        case ActionSource::Kind::TouchButton: return {{"touchButton", s.touchButton}};
        case ActionSource::Kind::GamepadButton: return {{"gamepadButton", GamepadButtonName(s.padButton)}};
        case ActionSource::Kind::GamepadAxis: return {{"gamepadAxis", GamepadAxisName(s.padAxis)}};
    }
    // The switch covers every kind, so this is reached only by a value outside the enum.
    return json::object();
}

json ToJson(const AxisSource& s) {
    json j = json::object();
    const char* component = s.component == 0 ? "x" : "y";
    switch (s.kind) {
        case AxisSource::Kind::Keys:
            // An unset side is left out because Reader::Key refuses None when the document is read
            // back.
            if (s.positive != KeyCode::None) j["positive"] = KeyName(s.positive);
            if (s.negative != KeyCode::None) j["negative"] = KeyName(s.negative);
            break;
        case AxisSource::Kind::Mouse: j["mouse"] = component; break;
        case AxisSource::Kind::Stick:
            j["stick"] = s.stick;
            j["axis"] = component;
            break;
        case AxisSource::Kind::Gamepad:
            j["gamepadAxis"] = GamepadAxisName(s.padAxis);
            j["deadZone"] = s.deadZone;
            j["perSecond"] = s.perSecond;
            break;
    }
    // Left out at 1, the value a reader assumes when the setting is absent.
    if (s.scale != 1) j["scale"] = s.scale;
    return j;
}

template <class Source>
json Changes(const std::map<std::string, std::vector<Source>, std::less<>>& now,
             const std::map<std::string, std::vector<Source>, std::less<>>& defaults) {
    json out = json::object();
    for (const auto& [name, sources] : now) {
        auto d = defaults.find(name);
        // The lists are compared in order and field by field, so the same sources in another order
        // count as a change. A list emptied by the player differs too and is written as [], which
        // clears the name again when Override reads it.
        if (d != defaults.end() && d->second == sources) continue;
        json list = json::array();
        for (const Source& s : sources) list.push_back(ToJson(s));
        out[name] = std::move(list);
    }
    return out;
}
}  // namespace

json InputBindings::ChangesFrom(const InputBindings& defaults) const {
    // Both sections are written even when nothing changed, giving two empty objects, which
    // Override accepts and which change nothing.
    return {{"actions", Changes(actions, defaults.actions)}, {"axes", Changes(axes, defaults.axes)}};
}

bool InputBindings::Load(const Assets& assets, InputBindings& out, std::vector<std::string>& errors) {
    json document;
    std::string error;
    if (!assets.ReadJson("input.json", document, error)) {
        // The message from ReadJson is passed on as it is; the "file: entry: what" form applies to
        // the problems FromJson finds.
        errors.push_back(error);
        return false;
    }
    return FromJson(document, "input.json", out, errors);
}

}  // namespace engine
