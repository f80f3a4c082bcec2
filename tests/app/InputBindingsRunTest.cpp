#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/engine/TestRuntime.h"

// A bindings file that cannot be used stops the game before anything starts.
TEST(InputBindingsRun, TheGameRefusesToStartWithBrokenBindings) {
    auto assets = TestRuntime::MakeTempDir();
    auto data = TestRuntime::MakeTempDir();
    std::ofstream(assets / "input.json") << R"({"actions": {"GInteract": [{"key": "Ee"}]}, "axes": {}})";
    std::string cmd = std::string(BONKEROO_BINARY) + " --headless --assets " + assets.string() + " --data-dir " +
                      data.string() + " 2>&1";
    std::string output;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
    int raw = pclose(p);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << output;
    EXPECT_NE(output.find("input.json: actions.GInteract[0]: unknown key \"Ee\""), std::string::npos) << output;
    EXPECT_NE(output.find("input.json: actions.Pause: missing"), std::string::npos) << output;
    EXPECT_NE(output.find("not starting"), std::string::npos) << output;
    std::filesystem::remove_all(assets);
    std::filesystem::remove_all(data);
}
