#include "app/InputCommands.h"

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
    float x, y;
    if (!ParseNumber(l.args[1], x) || !ParseNumber(l.args[2], y)) return R::Failure("the stick position needs two numbers");
    sr.runtime().actions().SetTouchStick(l.args[0], {x, y});
    return R::Next();
}

// mouse DX DY: the pointer moves by (DX, DY) screen units in the next frame.
R Mouse(ScriptRunner& sr, const ScriptLine& l) {
    float dx, dy;
    if (!ParseNumber(l.args[0], dx) || !ParseNumber(l.args[1], dy)) return R::Failure("the mouse motion needs two numbers");
    engine::Input& in = sr.runtime().input();
    glm::vec2 at = in.mousePosition();
    in.FeedMousePosition(at);
    in.FeedMousePosition(at + glm::vec2(dx, dy));
    return R::RunFrames(1);
}
}  // namespace

void RegisterInputCommands() {
    ScriptRunner::AddCommand("touch", {1, 1, Touch});
    ScriptRunner::AddCommand("stick", {3, 3, Stick});
    ScriptRunner::AddCommand("mouse", {2, 2, Mouse});
}

}  // namespace app
