/*
 * Plays four scripted walks through the game and checks the exit status, the level left in
 * prefs.json and the log. Each walk gets its own data directory, so one walk's save cannot satisfy
 * the check of the next.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "tests/engine/TestRuntime.h"

// The real game binary walks each street by script, headless, from its own start.
namespace {
struct ScriptResult {
    int status = -1;
    std::string output;
};

ScriptResult PlayScript(const std::filesystem::path& data, const std::string& scene, const std::string& script) {
    // The shell folds stderr into stdout, so the log checks see both streams.
    std::string cmd = std::string(BONKEROO_BINARY) + " --headless --data-dir " + data.string() + " --scene " + scene +
                      " --script " + BONKEROO_TEST_DIR + "/scripts/" + script + " 2>&1";
    ScriptResult r;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    int raw = pclose(p);
    // An exit code exists after a normal exit only; a run ended by a signal gives -1 and fails the
    // check for 0.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    // Moves on by one character, so overlapping matches count: "aa" occurs twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(OutsideWalksRun, EachStreetLeadsToTheNextPlaceAndBeingCaughtToTheRestartScreen) {
    struct Case {
        const char* scene;
        const char* script;
        const char* savedAfter;  // the level the game remembers when the script ends
    };
    for (Case c : {Case{"Outside_1", "outside_1.txt", "Mart_1"}, Case{"Outside_2", "outside_2.txt", "House_2"},
                   Case{"Outside_3", "outside_3_bus.txt", "Bus"}, Case{"Outside_3", "outside_3_caught.txt", "Outside_3"}}) {
        SCOPED_TRACE(c.script);
        auto data = TestRuntime::MakeTempDir();
        ScriptResult r = PlayScript(data, c.scene, c.script);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(engine::KeyValueStore(data / "prefs.json").GetString("LEVEL", "<none>"), c.savedAfter);
        // At most once, since a walk need not trigger each of these.
        for (const char* once : {"Clown voice triggered", "Clown goofy run triggered", "Clown spawn triggered"})
            EXPECT_LE(Occurrences(r.output, once), 1) << once;
        std::filesystem::remove_all(data);
    }
}
}  // namespace
