#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/GameRun.h"
#include "tests/engine/TestRuntime.h"

// The whole story as one player plays it, in the real game binary, at the frame rates of a slow
// phone, an ordinary screen and a fast one. The level scripts are played one after the other,
// joined by what the player does between them (the menus, the restart screen).
namespace {
std::string ScriptText(const std::string& name) {
    std::ifstream in(TestScript(name));
    EXPECT_TRUE(in) << name;
    std::stringstream all;
    std::string line;
    // Each level script ends the run on its own; joined, the next one takes over instead.
    while (std::getline(in, line))
        if (line != "quit") all << line << "\n";
    return all.str();
}

// After a death: a tap on the restart screen brings back the level the game saved.
std::string RestartInto(const std::string& level) {
    return "wait 1\nclick\nuntil-log Restarting saved level: " + level +
           " 2\nuntil-log LevelController set 4\nexpect-scene " + level + "\nwait 1\n";
}

GameRun Play(const std::filesystem::path& data, int fps, const std::vector<std::string>& parts) {
    std::filesystem::path script = data / "story.txt";
    std::ofstream out(script);
    for (const std::string& part : parts) out << part;
    out << "quit\n";
    out.close();
    return RunHeadless("--fps " + std::to_string(fps) + " --data-dir " + data.string() + " --script " + script.string());
}

std::string Tail(const std::string& output) { return output.size() > 3000 ? output.substr(output.size() - 3000) : output; }
}  // namespace

class WholeStory : public ::testing::TestWithParam<int> {};

// First sitting: a new game, the evening at home, the walk and the mart; the player quits on the
// way home. Second sitting: continue, caught by the clown at home and back from the restart
// screen, caught by the crowd in the street and back again, then the bus and the credits.
TEST_P(WholeStory, FromTheMainMenuToTheCreditsOverTwoSittingsWithBothDeaths) {
    const int fps = GetParam();
    auto data = TestRuntime::MakeTempDir();
    GameRun first = Play(data, fps,
                         {ScriptText("new_game.txt"), "wait 1.2\n", ScriptText("house_one.txt"), "wait 1\n",
                          ScriptText("outside_1.txt"), "wait 1\n", ScriptText("mart.txt")});
    ASSERT_EQ(first.status, 0) << Tail(first.output);
    EXPECT_EQ(SavedLevel(data), "Outside_2");

    GameRun second = Play(
        data, fps,
        {"wait 2\nexpect-scene MainMenu\nbutton ContinueButton\nexpect-log Restarting saved level: Outside_2\n"
         "until-log LevelController set 4\nexpect-scene Outside_2\nwait 1\n",
         ScriptText("outside_2.txt"), "wait 1\n", ScriptText("house_two_caught.txt"), RestartInto("House_2"),
         ScriptText("house_two_win.txt"), "wait 1\n", ScriptText("outside_3_caught.txt"), RestartInto("Outside_3"),
         ScriptText("outside_3_bus.txt"),
         "expect-state FrozenPlayerState\nuntil-log Entering state: ConversationPlayerState 8\n"
         "until-log No LevelController found 8\nexpect-scene Credits\nframes 2\n"});
    EXPECT_EQ(second.status, 0) << Tail(second.output);
    EXPECT_EQ(SavedLevel(data), "")
        << "the credits erase the saved level";
    std::filesystem::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, WholeStory, ::testing::Values(30, 60, 144));
