#include "app/InputCommands.h"

#include <map>
#include <string>

#include "app/ScriptRunner.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputActions.h"

namespace app {

namespace {
using R = CommandResult;

// touch NAME: a tap on the named touch button, pressed in the next frame.
R Touch(ScriptRunner& sr, const ScriptLine& l) {
    sr.runtime().actions().SetTouchButton(l.args[0], true);
    sr.runtime().actions().SetTouchButton(l.args[0], false);
    return R::RunFrames(1);
}

// stick NAME X Y: the named touch stick held at (X, Y) until moved again.
R Stick(ScriptRunner& sr, const ScriptLine& l) {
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
}

}  // namespace app
