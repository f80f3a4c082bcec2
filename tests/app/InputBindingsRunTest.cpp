/*
 * Runs the game headless with a bindings file that holds one unknown key and no Pause action, and
 * expects it to exit with status 2 and report both mistakes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/app/GameRun.h"
#include "tests/engine/TestRuntime.h"

// A bindings file that cannot be used stops the game before anything starts.
TEST(InputBindingsRun, TheGameRefusesToStartWithBrokenBindings) {
    auto assets = TestRuntime::MakeTempDir();
    auto data = TestRuntime::MakeTempDir();
    // The temporary stream is destroyed at the end of this statement, which writes the file out
    // before the game reads it.
    std::ofstream(assets / "input.json") << R"({"actions": {"GInteract": [{"key": "Ee"}]}, "axes": {}})";
    GameRun r = RunHeadless("--assets " + assets.string() + " --data-dir " + data.string());
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("input.json: actions.GInteract[0]: unknown key \"Ee\""), std::string::npos) << r.output;
    // Checked in the same run as the bad key, so the loader must carry on past its first error.
    EXPECT_NE(r.output.find("input.json: actions.Pause: missing"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("not starting"), std::string::npos) << r.output;
    std::filesystem::remove_all(assets);
    std::filesystem::remove_all(data);
}
