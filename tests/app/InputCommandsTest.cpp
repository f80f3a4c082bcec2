/*
 * Feeds a four-line script through the runner and checks what the shipped bindings make of it. In
 * each step BeforeFrame applies the commands, the actions are read, and then Frames and AfterFrame
 * finish the frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/InputCommands.h"
#include "app/ScriptRunner.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputBindings.h"
#include "tests/engine/TestRuntime.h"

// Scripts drive the touch controls and the mouse through the shipped bindings.
TEST(InputCommands, TouchStickAndMouseFeedTheBoundActions) {
    TestRuntime tr(TestRuntime::GameAssets());
    engine::InputBindings bindings;
    std::vector<std::string> errors;
    ASSERT_TRUE(engine::InputBindings::Load(tr->assets(), bindings, errors));
    tr->actions().SetBindings(bindings);
    app::RegisterInputCommands();
    app::ScriptRunner script(tr.rt(), 60);
    std::string error;
    ASSERT_TRUE(script.LoadText("touch Interact\nstick Move 0 0.5\nmouse 20 -10\nstick Move 0 0\n", error)) << error;

    ASSERT_EQ(script.BeforeFrame(), app::ScriptRunner::Status::Running);
    EXPECT_TRUE(tr->actions().WasPressedThisFrame("GInteract"));
    tr.Frames(1);
    script.AfterFrame();
    // The touch counts as pressed for one frame and does not repeat.
    EXPECT_FALSE(tr->actions().WasPressedThisFrame("GInteract"));

    // This step takes in both the stick and the mouse line: Vertical reads 0.5, the mouse's 20
    // becomes 2.0 and its -10 becomes 1.0, with the sign turned over.
    script.BeforeFrame();
    EXPECT_EQ(tr->actions().GetAxisRaw("Vertical"), 0.5f);
    EXPECT_FLOAT_EQ(tr->actions().GetAxis("RotateHorizontal"), 2.0f);   // 20 at 0.1
    EXPECT_FLOAT_EQ(tr->actions().GetAxis("RotateVertical"), 1.0f);     // moving up looks up
    tr.Frames(1);
    script.AfterFrame();
    // The last line centres the stick and ends the script within the same call.
    EXPECT_EQ(script.BeforeFrame(), app::ScriptRunner::Status::Done);
    EXPECT_EQ(tr->actions().GetAxisRaw("Vertical"), 0);

    app::ScriptRunner bad(tr.rt(), 60);
    // Refused at loading, before any frame runs; the message starts with the script line, here 1.
    EXPECT_FALSE(bad.LoadText("stick Move left up\n", error));
    EXPECT_EQ(error, "1: \"stick\" needs a number from -1 to 1, not \"left\"");
}
