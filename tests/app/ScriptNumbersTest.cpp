/*
 * Loads one-command scripts and checks that a number outside its allowed range makes the load fail
 * with an exact message. Each row of the table is wrapped into a small text and given to a new
 * ScriptRunner, so an error in one row cannot carry over to the next. The scripts are only read
 * and never played. The game and input commands are registered once, ahead of the first load.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/GameCommands.h"
#include "app/InputCommands.h"
#include "app/ScriptRunner.h"
#include "tests/engine/TestRuntime.h"

// Numbers a play script cannot mean refuse the script when it is read, naming the line.
TEST(ScriptNumbers, NumbersOutOfRangeRefuseTheScriptWithTheirLine) {
    // A range belongs to one argument, not to the whole command: "look" takes -360 to 360 first
    // and -90 to 90 second, and "finger-down" takes 0 to 20 first and then 0 to 1.
    struct Case {
        const char* line;
        const char* error;  // "" when the line is fine
    } cases[] = {
        {"wait 2.5", ""},
        {"wait nan", "\"wait\" needs a number from 0 to 86400, not \"nan\""},
        {"wait -1", "\"wait\" needs a number from 0 to 86400, not \"-1\""},
        {"wait 1e300", "\"wait\" needs a number from 0 to 86400, not \"1e300\""},
        {"frames 20", ""},
        {"frames 1e300", "\"frames\" needs a number from 0 to 1e+07, not \"1e300\""},
        {"frames inf", "\"frames\" needs a number from 0 to 1e+07, not \"inf\""},
        {"until-log Saving scene: House_1 3", ""},
        {"until-log X nan", "\"until-log\" needs a number from 0 to 86400, not \"nan\""},
        {"axis Vertical -1", ""},
        {"axis Vertical nan", "\"axis\" needs a number from -1 to 1, not \"nan\""},
        {"axis Vertical 1e39", "\"axis\" needs a number from -1 to 1, not \"1e39\""},
        {"stick Move 0 0.5", ""},
        {"stick Move 0 infinity", "\"stick\" needs a number from -1 to 1, not \"infinity\""},
        {"mouse 20 -10", ""},
        {"mouse 1e9 0", "\"mouse\" needs a number from -10000 to 10000, not \"1e9\""},
        {"look 180 0", ""},
        {"look 0 -nan", "\"look\" needs a number from -90 to 90, not \"-nan\""},
        {"look 1e40 0", "\"look\" needs a number from -360 to 360, not \"1e40\""},
        {"finger-down 1 0.15 0.74", ""},
        {"finger-down 1 1.5 0.5", "\"finger-down\" needs a number from 0 to 1, not \"1.5\""},
        {"finger-down 21 0.5 0.5", "\"finger-down\" needs a number from 0 to 20, not \"21\""},
        {"finger-move 2 0.9 0.5", ""},
        {"finger-move 2 0.9 0.5 1", ""},
        {"finger-move 2 0.9 0.5 nan", "\"finger-move\" needs a number from 0 to 60, not \"nan\""},
        {"finger-up -1", "\"finger-up\" needs a number from 0 to 20, not \"-1\""},
        {"expect-turned 200", "\"expect-turned\" needs a number from 0 to 180, not \"200\""},
    };
    TestRuntime tr(TestRuntime::GameAssets());
    app::RegisterGameCommands();
    app::RegisterInputCommands();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        app::ScriptRunner script(tr.rt(), 60);
        std::string error;
        const std::string text = std::string("# a comment\n\n") + c.line + "\n";
        if (*c.error) {
            EXPECT_FALSE(script.LoadText(text, error));
            EXPECT_EQ(error, std::string("3: ") + c.error);
        } else {
            EXPECT_TRUE(script.LoadText(text, error)) << error;
        }
    }
}
