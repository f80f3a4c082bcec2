#include "app/InputCommands.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "app/ScriptRunner.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"
#include "engine/ui/TouchFingers.h"

namespace app {

namespace {
using R = CommandResult;

// touch NAME: a tap on the named touch button, pressed in the next frame.
R Touch(ScriptRunner& sr, const ScriptLine& l) {
    sr.runtime().input().FeedDevice(engine::InputDevice::Touch);
    sr.runtime().actions().SetTouchButton(l.args[0], true);
    sr.runtime().actions().SetTouchButton(l.args[0], false);
    return R::RunFrames(1);
}

// stick NAME X Y: the named touch stick held at (X, Y) until moved again.
R Stick(ScriptRunner& sr, const ScriptLine& l) {
    sr.runtime().input().FeedDevice(engine::InputDevice::Touch);
    sr.runtime().actions().SetTouchStick(l.args[0], {static_cast<float>(l.Number(1)), static_cast<float>(l.Number(2))});
    return R::Next();
}

// mouse DX DY: the pointer moves by (DX, DY) screen units in the next frame.
R Mouse(ScriptRunner& sr, const ScriptLine& l) {
    engine::Input& in = sr.runtime().input();
    glm::vec2 at = in.mousePosition();
    in.FeedMousePosition(at);
    in.FeedMousePosition(at + glm::vec2(l.Number(0), l.Number(1)));
    return R::RunFrames(1);
}

// Where each scripted finger is (fractions of the window), so a move can glide from there.
std::map<engine::PointerId, glm::vec2>& Fingers() {
    static std::map<engine::PointerId, glm::vec2> fingers;
    return fingers;
}

engine::PointerId FingerId(const ScriptLine& l) { return static_cast<engine::PointerId>(l.Number(0)); }

// finger-down ID X Y: a finger touches the screen at (X, Y), fractions of the window (y down).
R FingerDownAt(ScriptRunner& sr, const ScriptLine& l) {
    glm::vec2 at(l.Number(1), l.Number(2));
    Fingers()[FingerId(l)] = at;
    engine::FingerDown(sr.runtime(), FingerId(l), at);
    return R::RunFrames(1);
}

// finger-move ID X Y [SECONDS]: the finger slides to (X, Y) in the next frame, or evenly over
// SECONDS, a step each frame, while the script waits.
R FingerMoveTo(ScriptRunner& sr, const ScriptLine& l) {
    engine::PointerId id = FingerId(l);
    auto it = Fingers().find(id);
    if (it == Fingers().end()) return R::Failure("finger " + l.args[0] + " is not down");
    glm::vec2 from = it->second, to(l.Number(1), l.Number(2));
    int steps = l.args.size() > 3 ? std::max(1, static_cast<int>(std::lround(l.Number(3) * sr.fps()))) : 1;
    engine::Runtime& rt = sr.runtime();
    auto step = std::make_shared<int>(0);
    return R::RunUntil(
        [&rt, id, from, to, steps, step] {
            if (*step == steps) return true;
            glm::vec2 at = from + (to - from) * (static_cast<float>(++*step) / static_cast<float>(steps));
            Fingers()[id] = at;
            engine::FingerMove(rt, id, at);
            return false;
        },
        static_cast<double>(steps) / sr.fps() + 1, "the finger did not get there");
}

// finger-up ID: the finger lifts where it is.
R FingerUpHere(ScriptRunner& sr, const ScriptLine& l) {
    auto it = Fingers().find(FingerId(l));
    if (it == Fingers().end()) return R::Failure("finger " + l.args[0] + " is not down");
    engine::FingerUp(sr.runtime(), it->first, it->second);
    Fingers().erase(it);
    return R::RunFrames(1);
}

// app EVENT: the system takes the game's window or the phone's screen away, or gives it back.
R App(ScriptRunner& sr, const ScriptLine& l) {
    static const std::map<std::string, engine::AppEvent> kEvents = {
        {"focus-lost", engine::AppEvent::FocusLost},
        {"focus-gained", engine::AppEvent::FocusGained},
        {"background", engine::AppEvent::EnteringBackground},
        {"foreground", engine::AppEvent::EnteredForeground}};
    auto it = kEvents.find(l.args[0]);
    if (it == kEvents.end()) return R::Failure("unknown app event " + l.args[0]);
    sr.runtime().appEvents.Raise(it->second);
    return R::RunFrames(1);
}

// pad BUTTON: the gamepad button (A, B, X, Y, Start, DPadDown...) pressed in the next frame.
R Pad(ScriptRunner& sr, const ScriptLine& l) {
    engine::GamepadButton b = engine::GamepadButtonFromName(l.args[0]);
    if (b == engine::GamepadButton::Count) return R::Failure("no gamepad button \"" + l.args[0] + "\"");
    sr.runtime().input().FeedGamepadButton(b, true);
    sr.runtime().input().FeedGamepadButton(b, false);
    return R::RunFrames(1);
}

// pad-axis AXIS VALUE: a gamepad stick or trigger (LeftX, RightY, RightTrigger...) held there.
R PadAxis(ScriptRunner& sr, const ScriptLine& l) {
    engine::GamepadAxis a = engine::GamepadAxisFromName(l.args[0]);
    if (a == engine::GamepadAxis::Count) return R::Failure("no gamepad axis \"" + l.args[0] + "\"");
    sr.runtime().input().FeedGamepadAxis(a, static_cast<float>(l.Number(1)));
    return R::Next();
}
}  // namespace

void RegisterInputCommands() {
    ScriptRunner::AddCommand("pad", {1, 1, Pad});
    ScriptRunner::AddCommand("pad-axis", {2, 2, PadAxis, {{1, -1, 1}}});
    ScriptRunner::AddCommand("touch", {1, 1, Touch});
    ScriptRunner::AddCommand("stick", {3, 3, Stick, {{1, -1, 1}, {2, -1, 1}}});
    // Ten thousand pixels in one frame is further than any screen is wide.
    ScriptRunner::AddCommand("mouse", {2, 2, Mouse, {{0, -1e4, 1e4}, {1, -1e4, 1e4}}});
    ScriptRunner::AddCommand("app", {1, 1, App});
    constexpr double kFingers = 20;  // more than any hand puts on a screen
    ScriptRunner::AddCommand("finger-down", {3, 3, FingerDownAt, {{0, 0, kFingers}, {1, 0, 1}, {2, 0, 1}}});
    ScriptRunner::AddCommand("finger-move", {3, 4, FingerMoveTo, {{0, 0, kFingers}, {1, 0, 1}, {2, 0, 1}, {3, 0, 60}}});
    ScriptRunner::AddCommand("finger-up", {1, 1, FingerUpHere, {{0, 0, kFingers}}});
}

}  // namespace app
