#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/storage/KeyValueStore.h"
#include "tests/engine/TestRuntime.h"

namespace {
// Runs the real game binary headless; returns its exit status and keeps its output.
struct GameRun {
    int status = -1;
    std::string output;
};

GameRun Game(const std::string& args) {
    std::string cmd = std::string(BONKEROO_BINARY) + " --headless " + args + " 2>&1";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

std::string Script(const std::string& name) { return std::string(BONKEROO_TEST_DIR) + "/scripts/" + name; }

class ScriptRun : public ::testing::Test {
protected:
    std::filesystem::path data = TestRuntime::MakeTempDir();
    std::string Data() { return "--data-dir " + data.string(); }
    std::string SavedLevel() { return engine::KeyValueStore(data / "prefs.json").GetString("LEVEL", "<none>"); }
    void TearDown() override { std::filesystem::remove_all(data); }
};
}  // namespace

TEST_F(ScriptRun, NewGameThenContinueInALaterRun) {
    GameRun first = Game(Data() + " --script " + Script("new_game.txt"));
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(SavedLevel(), "House_1");
    GameRun second = Game(Data() + " --script " + Script("continue.txt"));
    EXPECT_EQ(second.status, 0) << second.output;
}

TEST_F(ScriptRun, FirstEveningAtHomeFromTheOpeningSeatToLeavingWithMothersMoney) {
    GameRun r = Game(Data() + " --scene House_1 --script " + Script("house_one.txt"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(SavedLevel(), "Outside_1");
}

TEST_F(ScriptRun, CreditsEraseTheSaveAndRestartGoesToTheFirstLevel) {
    engine::KeyValueStore s(data / "prefs.json");
    s.SetString("LEVEL", "Mart_1");
    s.Flush();
    GameRun r = Game(Data() + " --scene Credits --script " + Script("credits.txt"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(SavedLevel(), "") << "erased; entering the first level again saves nothing until the next level";
}

TEST_F(ScriptRun, RestartScreenReloadsTheSavedLevelOnATap) {
    engine::KeyValueStore s(data / "prefs.json");
    s.SetString("LEVEL", "Mart_1");
    s.Flush();
    GameRun r = Game(Data() + " --scene Restart --script " + Script("restart_screen.txt"));
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(ScriptRun, DevelopmentKeysWalkTheLevels) {
    GameRun r = Game(Data() + " --dev --scene House_1 --script " + Script("credits_and_restart.txt"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(SavedLevel(), "Mart_1");
}

TEST_F(ScriptRun, ExitStatusTellsAFailedExpectationFromABadScriptOrCommandLine) {
    GameRun failed = Game(Data() + " --script " + Script("bad_expectation.txt"));
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.output.find("script line 2 (expect-scene Nowhere): the scene is \"Boot\""), std::string::npos)
        << failed.output;
    EXPECT_EQ(Game(Data() + " --script " + Script("bad_command.txt")).status, 2);
    const auto badNumber = data / "bad_number.txt";
    std::ofstream(badNumber) << "wait 0.1\nuntil-log Saving scene nan\n";
    GameRun refused = Game(Data() + " --script " + badNumber.string());
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.output.find(badNumber.string() + ":2: \"until-log\" needs a number"), std::string::npos)
        << refused.output;
    EXPECT_EQ(Game(Data() + " --scene NoSuchScene").status, 2);
    EXPECT_EQ(Game(Data() + " --fps zero").status, 2);
    EXPECT_EQ(Game("--no-such-option").status, 2);
}

TEST_F(ScriptRun, CommandLineMistakesPrintTheReasonAndTheUsage) {
    for (const char* args : {"--screenshot-at 1 --headless", "--screenshot-at 1 shot.png", "--window 12x"}) {
        SCOPED_TRACE(args);
        GameRun r = Game(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.output.find("usage: bonkeroo"), std::string::npos) << r.output;
    }
    GameRun version = Game("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.rfind("bonkeroo ", 0), 0u) << version.output;
}

TEST_F(ScriptRun, SettingsChangedInTheMenuAreKeptForTheNextRun) {
    GameRun first = Game(Data() + " --scene MainMenu --script " + Script("settings_menu.txt"));
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("Setting VOLUME: 0.6"), std::string::npos) << first.output;
    GameRun second = Game(Data() + " --scene MainMenu --script " + Script("settings_menu.txt"));
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("Setting VOLUME: 0.7"), std::string::npos) << "one more step from the kept value";
    EXPECT_NE(second.output.find("Setting SENSITIVITY: 4.5"), std::string::npos);
    engine::KeyValueStore saved(data / "prefs.json");
    EXPECT_FLOAT_EQ(saved.GetFloat("SUBTITLE_SIZE"), 1.5f);
    EXPECT_EQ(saved.GetString("LEVEL"), "House_1");
}

TEST_F(ScriptRun, TheFirstEveningPlayedInEnglishChosenInTheMenu) {
    GameRun r = Game(Data() + " --scene MainMenu --script " + Script("house_one_english.txt"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(SavedLevel(), "Outside_1");
    EXPECT_EQ(engine::KeyValueStore(data / "prefs.json").GetString("LANGUAGE"), "en");
}

TEST_F(ScriptRun, LanguageOnTheCommandLineOverridesTheSavedOneAndAnUnknownOneIsRefused) {
    engine::KeyValueStore s(data / "prefs.json");
    s.SetString("LANGUAGE", "en");
    s.Flush();
    GameRun saved = Game(Data() + " --scene MainMenu --script " + Script("new_game_menu.txt"));
    EXPECT_NE(saved.output.find("Language: en"), std::string::npos) << saved.output;
    GameRun chosen = Game(Data() + " --language zh --scene MainMenu --script " + Script("new_game_menu.txt"));
    EXPECT_NE(chosen.output.find("Language: zh"), std::string::npos) << chosen.output;
    GameRun unknown = Game(Data() + " --language xx");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.output.find("no language \"xx\" (there are zh, en)"), std::string::npos) << unknown.output;
    GameRun missing = Game(Data() + " --language --scene MainMenu");
    EXPECT_EQ(missing.status, 2);
}

TEST_F(ScriptRun, PlayerWalksUpToMotherAndTalksThroughHerLines) {
    std::string fixture = std::string(BONKEROO_TEST_DIR) + "/fixtures/player";
    GameRun r = Game(Data() + " --assets " + fixture + " --scene PlayerTest --script " + Script("player_walk_and_talk.txt"));
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(ScriptRun, KitchenBowlsMoneyDoorAndPanPlayedByScript) {
    std::string fixture = std::string(BONKEROO_TEST_DIR) + "/fixtures/world";
    for (const char* script : {"kitchen_bonkeroo.txt", "kitchen_healthy_money_door_pan.txt"}) {
        SCOPED_TRACE(script);
        GameRun r = Game(Data() + " --assets " + fixture + " --scene Kitchen --script " + Script(script));
        EXPECT_EQ(r.status, 0) << r.output;
    }
}

TEST_F(ScriptRun, ALevelPausesResumesAndLeavesForTheMenu) {
    GameRun r = Game(Data() + " --scene House_1 --script " + Script("pause_menu.txt"));
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(ScriptRun, ListScenesPrintsTheBuildList) {
    GameRun r = Game("--list-scenes");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("0 Boot\n1 MainMenu\n2 House_1\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("8 Credits\n9 Restart\n"), std::string::npos);
}

TEST_F(ScriptRun, EveryGameSceneLoadsCleanly) {
    GameRun r = Game("--check-scenes");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(ScriptRun, DamagedSaveIsSetAsideAndTheGameStarts) {
    std::ofstream(data / "prefs.json") << "{ this is not json";
    GameRun r = Game(Data() + " --script " + Script("new_game.txt"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("are damaged"), std::string::npos);
    EXPECT_EQ(SavedLevel(), "House_1");
}

TEST_F(ScriptRun, BusRideFreezesThePlayerPlaysTheDriversUnskippableLineAndRollsTheCredits) {
    GameRun r = Game(Data() + " --scene Bus --script " + Script("bus_ride.txt"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("Skipping dialogue line"), std::string::npos) << "the driver cannot be hurried";
}

TEST_F(ScriptRun, MartFromArrivalThroughTheBlackoutToPayingAndLeaving) {
    GameRun r = Game(Data() + " --scene Mart_1 --script " + Script("mart.txt"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(SavedLevel(), "Outside_2");
}

TEST_F(ScriptRun, SecondHouseVisitWonWithThePanLeadsOutIntoTheLastWalk) {
    GameRun r = Game(Data() + " --scene House_2 --script " + Script("house_two_win.txt"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(SavedLevel(), "Outside_3");
}

TEST_F(ScriptRun, ASecondChoiceDuringAFadeEitherWinsCleanlyOrIsRefused) {
    struct Case {
        const char* scene;
        const char* script;
        const char* savedBefore;
        const char* savedAfter;
    };
    for (const Case& c : std::vector<Case>{{"Boot", "menu_continue_then_new_game.txt", "Mart_1", "Mart_1"},
                                           {"Outside_1", "door_then_menu.txt", "", "Outside_1"},
                                           {"Outside_3", "death_then_menu.txt", "", "Outside_3"},
                                           {"Outside_3", "restart_tap_while_fading_in.txt", "", "Outside_3"}}) {
        SCOPED_TRACE(c.script);
        for (int fps : {30, 60, 144}) {
            SCOPED_TRACE(fps);
            std::filesystem::remove_all(data);
            std::filesystem::create_directories(data);
            if (*c.savedBefore) {
                engine::KeyValueStore s(data / "prefs.json");
                s.SetString("LEVEL", c.savedBefore);
                s.Flush();
            }
            GameRun r = Game(Data() + " --fps " + std::to_string(fps) + " --scene " + c.scene + " --script " +
                             Script(c.script));
            EXPECT_EQ(r.status, 0) << r.output;
            EXPECT_EQ(SavedLevel(), c.savedAfter);
        }
    }
}

TEST_F(ScriptRun, NothingPressedBehindThePauseMenuCountsAndTheGamePausesWhenSentAway) {
    for (auto [scene, script] : std::vector<std::pair<const char*, const char*>>{
             {"House_1", "pause_holds_the_player.txt"},
             {"Outside_1", "pause_holds_the_door.txt"},
             {"Mart_1", "pause_holds_the_talk.txt"},
             {"Outside_3", "pause_holds_the_pan.txt"}}) {
        SCOPED_TRACE(script);
        for (int fps : {30, 60, 144}) {
            SCOPED_TRACE(fps);
            GameRun r = Game(Data() + " --fps " + std::to_string(fps) + " --scene " + scene + " --script " + Script(script));
            EXPECT_EQ(r.status, 0) << r.output;
        }
    }
}
