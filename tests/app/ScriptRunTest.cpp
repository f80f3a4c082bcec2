/*
 * Plays scripts through the game in headless runs and judges each run from outside, by its exit
 * status, its printed output and the files it leaves in its data directory. Plays that need one
 * run from a known save are rows of a table, fed to one parameterized test. Tests that need
 * several runs, damaged files or special options use a fixture, whose single directory lets a
 * later run find what an earlier one kept.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/GameRun.h"
#include "tests/engine/TestRuntime.h"

namespace {
// GoogleTest builds a new fixture object for each test, so every test gets its own directory,
// while all the runs inside one test share it.
class ScriptRun : public ::testing::Test {
protected:
    std::filesystem::path data = TestRuntime::MakeTempDir();
    std::string Data() { return "--data-dir " + data.string(); }
    void TearDown() override { std::filesystem::remove_all(data); }
};

// A play from one scene by one script, as a player would play it: what the game remembered before,
// and what it says and remembers after.
struct Play {
    // Becomes part of the GoogleTest name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* savedBefore;  // nullptr: no save yet
    const char* scene;        // nullptr: the game starts from its first scene
    const char* script;
    int status;
    // Compared exactly with SavedLevel after every run, so a play that should leave the save alone
    // repeats its old level here, as the restart screen row does with Mart_1.
    const char* savedAfter;  // "<none>": nothing saved
    // The rows are filled by position, so a row that sets fps or atMost has to write out args
    // before them, even when it adds nothing to the command line.
    std::string args = "";   // more of the command line: other assets, development keys
    // The script is played once for each entry, all inside the same test; every run must end with
    // the same status and save.
    std::vector<int> fps = {0};  // 0: the game's own rate
    // Upper limits, checked on each run by itself. A limit of 0 forbids the line, as for "Skipping
    // dialogue line" on the bus; a limit of 1 allows it once but does not demand it.
    std::vector<std::pair<const char*, int>> atMost = {};  // log lines and how often they may appear
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Play.
// Without it a failing test would print the parameter as raw bytes.
void PrintTo(const Play& play, std::ostream* os) { *os << play.script; }

class ScriptPlay : public ::testing::TestWithParam<Play> {};

// Each round writes the earlier save, builds the command line, runs the game once and then checks
// status, save and log. The checks are EXPECT, not ASSERT, so one failure hides neither the others
// nor the next frame rate, and the directory is still removed.
TEST_P(ScriptPlay, EndsWithItsStatusAndSave) {
    const Play& play = GetParam();
    for (int fps : play.fps) {
        SCOPED_TRACE(fps);
        // A new directory for every frame rate; with a shared one, the save left by the 30 fps run
        // would be the starting point of the 60 fps run.
        auto data = TestRuntime::MakeTempDir();
        // Written before the game starts, so that the run finds it as a save from an earlier
        // sitting. With nullptr the directory stays empty, as for a first start.
        if (play.savedBefore) SaveLevel(data, play.savedBefore);
        std::string args = "--data-dir " + data.string() + " " + play.args;
        // For 0 the option is left out altogether instead of passing "--fps 0", which leaves the
        // game at its own rate.
        if (fps) args += " --fps " + std::to_string(fps);
        if (play.scene) args += std::string(" --scene ") + play.scene;
        GameRun r = RunHeadless(args + " --script " + TestScript(play.script));
        EXPECT_EQ(r.status, play.status) << r.output;
        EXPECT_EQ(SavedLevel(data), play.savedAfter);
        for (auto [line, most] : play.atMost) EXPECT_LE(Occurrences(r.output, line), most) << line;
        std::filesystem::remove_all(data);
    }
}

// For plays whose outcome hangs on timing, such as a second choice during a fade or a press behind
// the pause menu: frames of about 33, 17 and 7 milliseconds put the same input at different
// points.
const std::vector<int> kFrameRates{30, 60, 144};
// Each of the three scares may be logged once in a street at most; a second trigger of the same
// one fails the play.
const std::vector<std::pair<const char*, int>> kClownScaresOnce{
    {"Clown voice triggered", 1}, {"Clown goofy run triggered", 1}, {"Clown spawn triggered", 1}};

// The first row reads: no save, start in House_1, play house_one.txt, end with status 0 and
// Outside_1 saved. Its args, fps and atMost keep their defaults, so it runs once at the game's own
// rate. A row with kFrameRates runs three times, each from the same starting save.
const Play kPlays[] = {
    {"FirstEveningFromTheOpeningSeatToLeavingWithMothersMoney", nullptr, "House_1", "house_one.txt", 0, "Outside_1"},
    // Erased; entering the first level again saves nothing until the next level.
    {"CreditsEraseTheSaveAndRestartGoesToTheFirstLevel", "Mart_1", "Credits", "credits.txt", 0, ""},
    {"RestartScreenReloadsTheSavedLevelOnATap", "Mart_1", "Restart", "restart_screen.txt", 0, "Mart_1"},
    {"DevelopmentKeysWalkTheLevels", nullptr, "House_1", "credits_and_restart.txt", 0, "Mart_1", "--dev"},
    {"PlayerWalksUpToMotherAndTalksThroughHerLines", nullptr, "PlayerTest", "player_walk_and_talk.txt", 0, "<none>",
     "--assets " + TestAssets("player")},
    {"KitchenBonkerooBowl", nullptr, "Kitchen", "kitchen_bonkeroo.txt", 0, "<none>", "--assets " + TestAssets("world")},
    {"KitchenHealthyBowlMoneyDoorAndPan", nullptr, "Kitchen", "kitchen_healthy_money_door_pan.txt", 0, "<none>",
     "--assets " + TestAssets("world")},
    {"ALevelPausesResumesAndLeavesForTheMenu", nullptr, "House_1", "pause_menu.txt", 0, "<none>"},
    {"TheMainMenuByKeysAlone", nullptr, "MainMenu", "menu_keys.txt", 0, "House_1"},
    // The driver cannot be hurried; the credits erase the save.
    {"BusRideFreezesThePlayerPlaysTheDriversUnskippableLineAndRollsTheCredits", nullptr, "Bus", "bus_ride.txt", 0,
     "", "", {0}, {{"Skipping dialogue line", 0}}},
    {"MartFromArrivalThroughTheBlackoutToPayingAndLeaving", nullptr, "Mart_1", "mart.txt", 0, "Outside_2"},
    {"SecondHouseVisitWonWithThePanLeadsOutIntoTheLastWalk", nullptr, "House_2", "house_two_win.txt", 0, "Outside_3"},
    {"FirstStreetLeadsToTheMart", nullptr, "Outside_1", "outside_1.txt", 0, "Mart_1", "", {0}, kClownScaresOnce},
    {"SecondStreetLeadsToTheSecondHouse", nullptr, "Outside_2", "outside_2.txt", 0, "House_2", "", {0}, kClownScaresOnce},
    {"LastStreetLeadsToTheBus", nullptr, "Outside_3", "outside_3_bus.txt", 0, "Bus", "", {0}, kClownScaresOnce},
    {"BeingCaughtOnTheLastStreetLeadsToTheRestartScreen", nullptr, "Outside_3", "outside_3_caught.txt", 0, "Outside_3",
     "", {0}, kClownScaresOnce},
    // Which side the opening crowd comes from and how fast each runs are drawn at random: a
    // player who looks about for two seconds after the fade-in still gets away walking.
    {"AHesitantPlayerStillEscapesTheOpeningCrowdSeed1", nullptr, "Outside_3", "outside_3_hesitant.txt", 0, "Bus",
     "--seed 1", {0}, {{"Entering state: PlayerDeadState", 0}}},
    {"AHesitantPlayerStillEscapesTheOpeningCrowdSeed2", nullptr, "Outside_3", "outside_3_hesitant.txt", 0, "Bus",
     "--seed 2", {0}, {{"Entering state: PlayerDeadState", 0}}},
    {"AHesitantPlayerStillEscapesTheOpeningCrowdSeed3", nullptr, "Outside_3", "outside_3_hesitant.txt", 0, "Bus",
     "--seed 3", {0}, {{"Entering state: PlayerDeadState", 0}}},
    {"AHesitantPlayerStillEscapesTheOpeningCrowdSeed4", nullptr, "Outside_3", "outside_3_hesitant.txt", 0, "Bus",
     "--seed 4", {0}, {{"Entering state: PlayerDeadState", 0}}},
    {"AHesitantPlayerStillEscapesTheOpeningCrowdSeed5", nullptr, "Outside_3", "outside_3_hesitant.txt", 0, "Bus",
     "--seed 5", {0}, {{"Entering state: PlayerDeadState", 0}}},
    {"AHesitantPlayerStillEscapesTheOpeningCrowdSeed6", nullptr, "Outside_3", "outside_3_hesitant.txt", 0, "Bus",
     "--seed 6", {0}, {{"Entering state: PlayerDeadState", 0}}},
    {"TwoFingersWalkAndLookAtOnce", nullptr, "Outside_1", "two_fingers.txt", 0, "Outside_1", "", kFrameRates},
    // A second choice during a fade either wins cleanly or is refused.
    {"ContinueThenNewGameDuringTheFade", "Mart_1", "Boot", "menu_continue_then_new_game.txt", 0, "Mart_1", "", kFrameRates},
    {"DoorThenMenuDuringTheFade", nullptr, "Outside_1", "door_then_menu.txt", 0, "Outside_1", "", kFrameRates},
    {"DeathThenMenuDuringTheFade", nullptr, "Outside_3", "death_then_menu.txt", 0, "Outside_3", "", kFrameRates},
    {"RestartTapWhileFadingIn", nullptr, "Outside_3", "restart_tap_while_fading_in.txt", 0, "Outside_3", "", kFrameRates},
    // Nothing pressed behind the pause menu counts, and the game pauses when sent away.
    {"PauseHoldsThePlayer", nullptr, "House_1", "pause_holds_the_player.txt", 0, "<none>", "", kFrameRates},
    {"PauseHoldsTheDoor", nullptr, "Outside_1", "pause_holds_the_door.txt", 0, "Mart_1", "", kFrameRates},
    {"PauseHoldsTheTalk", nullptr, "Mart_1", "pause_holds_the_talk.txt", 0, "Mart_1", "", kFrameRates},
    {"PauseHoldsThePan", nullptr, "Outside_3", "pause_holds_the_pan.txt", 0, "Outside_3", "", kFrameRates},
};

// The last argument names each case after its row instead of its index, giving names like
// Scripts/ScriptPlay.EndsWithItsStatusAndSave/KitchenBonkerooBowl, so a filter for one play keeps
// working when rows are added or moved.
INSTANTIATE_TEST_SUITE_P(Scripts, ScriptPlay, ::testing::ValuesIn(kPlays),
                         [](const ::testing::TestParamInfo<Play>& info) { return std::string(info.param.name); });
}  // namespace

// Both runs use the same data directory, and the second has only the files of the first to
// continue from. The first status is an ASSERT because a failed first run would make the second
// result meaningless.
TEST_F(ScriptRun, NewGameThenContinueInALaterRun) {
    GameRun first = RunHeadless(Data() + " --script " + TestScript("new_game.txt"));
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(SavedLevel(data), "House_1");
    GameRun second = RunHeadless(Data() + " --script " + TestScript("continue.txt"));
    EXPECT_EQ(second.status, 0) << second.output;
}

// Status 1 means the script ran and an expectation in it failed. Status 2 means the request itself
// was refused: an unknown command, a bad number, an unknown scene or a wrong option. Callers can
// tell a broken game from a broken call by this, so the two must not be merged.
TEST_F(ScriptRun, ExitStatusTellsAFailedExpectationFromABadScriptOrCommandLine) {
    GameRun failed = RunHeadless(Data() + " --script " + TestScript("bad_expectation.txt"));
    EXPECT_EQ(failed.status, 1);
    // The message has to give the line, the command as written and what was found instead, so that
    // a failing script can be understood from the output alone.
    EXPECT_NE(failed.output.find("script line 2 (expect-scene Nowhere): the scene is \"Boot\""), std::string::npos)
        << failed.output;
    EXPECT_EQ(RunHeadless(Data() + " --script " + TestScript("bad_command.txt")).status, 2);
    const auto badNumber = data / "bad_number.txt";
    // The first line is valid and the second is not, so the error must say ":2:". The unnamed
    // stream is destroyed at the end of this statement, which closes the file before the game
    // opens it.
    std::ofstream(badNumber) << "wait 0.1\nuntil-log Saving scene nan\n";
    GameRun refused = RunHeadless(Data() + " --script " + badNumber.string());
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.output.find(badNumber.string() + ":2: \"until-log\" needs a number"), std::string::npos)
        << refused.output;
    EXPECT_EQ(RunHeadless(Data() + " --scene NoSuchScene").status, 2);
    EXPECT_EQ(RunHeadless(Data() + " --fps zero").status, 2);
    EXPECT_EQ(RunHeadless("--no-such-option").status, 2);
}

TEST_F(ScriptRun, CommandLineMistakesPrintTheReasonAndTheUsage) {
    for (const char* args : {"--screenshot-at 1 --headless", "--screenshot-at 1 shot.png", "--window 12x"}) {
        SCOPED_TRACE(args);
        GameRun r = RunHeadless(args);
        EXPECT_EQ(r.status, 2);
        // A refused command line has to show the usage text along with status 2.
        EXPECT_NE(r.output.find("usage: bonkeroo"), std::string::npos) << r.output;
    }
    GameRun version = RunHeadless("--version");
    EXPECT_EQ(version.status, 0);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the output begins with the program's name.
    EXPECT_EQ(version.output.rfind("bonkeroo ", 0), 0u) << version.output;
}

TEST_F(ScriptRun, SettingsChangedInTheMenuAreKeptForTheNextRun) {
    GameRun first = RunHeadless(Data() + " --scene MainMenu --script " + TestScript("settings_menu.txt"));
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("Setting VOLUME: 0.6"), std::string::npos) << first.output;
    GameRun second = RunHeadless(Data() + " --scene MainMenu --script " + TestScript("settings_menu.txt"));
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("Setting VOLUME: 0.7"), std::string::npos) << "one more step from the kept value";
    EXPECT_NE(second.output.find("Setting SENSITIVITY: 4.5"), std::string::npos);
    // Opened only after both runs have ended, so it reads what the game left on disk.
    engine::KeyValueStore saved(data / "prefs.json");
    EXPECT_FLOAT_EQ(saved.GetFloat("SUBTITLE_SIZE"), 1.5f);
    EXPECT_EQ(saved.GetString("LEVEL"), "House_1");
}

// The first script changes the settings and the second checks them in a new run. The file is then
// read directly as well, so a value that is shown properly but stored wrongly is still caught.
TEST_F(ScriptRun, EverySettingChangedInTheMenuIsAppliedAndShownAgainAtTheNextStart) {
    GameRun first = RunHeadless(Data() + " --scene MainMenu --script " + TestScript("settings_every_row.txt"));
    ASSERT_EQ(first.status, 0) << first.output;
    GameRun second = RunHeadless(Data() + " --scene MainMenu --script " + TestScript("settings_kept.txt"));
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("Language: en"), std::string::npos) << second.output;
    engine::KeyValueStore saved(data / "prefs.json");
    const std::pair<const char*, float> numbers[] = {
        {"VOLUME", 0.6f},    {"MUSIC_VOLUME", 0.9f}, {"EFFECTS_VOLUME", 0.9f}, {"SENSITIVITY", 4},
        {"PAD_SENSITIVITY", 4}, {"INVERT_LOOK", 1},  {"FULLSCREEN", 1},        {"SUBTITLE_SIZE", 1.25f},
        {"CAPTIONS", 1},     {"CROSSHAIR", 1}};
    // The fallback of -1 is none of the expected values, so a key missing from the file fails here
    // instead of passing by its default.
    for (auto [key, value] : numbers) EXPECT_FLOAT_EQ(saved.GetFloat(key, -1), value) << key;
    EXPECT_EQ(saved.GetString("WINDOW_SIZE"), "1600x900");
    EXPECT_EQ(saved.GetString("LANGUAGE"), "en");
}

TEST_F(ScriptRun, TheFirstEveningPlayedInEnglishChosenInTheMenu) {
    GameRun r = RunHeadless(Data() + " --scene MainMenu --script " + TestScript("house_one_english.txt"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(SavedLevel(data), "Outside_1");
    EXPECT_EQ(engine::KeyValueStore(data / "prefs.json").GetString("LANGUAGE"), "en");
}

// Four runs go through the order of precedence: the saved "en" counts when the option is absent,
// "zh" on the command line wins over it, and an unknown or missing language ends the run with
// status 2.
TEST_F(ScriptRun, LanguageOnTheCommandLineOverridesTheSavedOneAndAnUnknownOneIsRefused) {
    engine::KeyValueStore s(data / "prefs.json");
    s.SetString("LANGUAGE", "en");
    // The store stays in scope during the runs below, so the language has to be written out now
    // for the game to find it in the file.
    s.Flush();
    GameRun saved = RunHeadless(Data() + " --scene MainMenu --script " + TestScript("new_game_menu.txt"));
    EXPECT_NE(saved.output.find("Language: en"), std::string::npos) << saved.output;
    GameRun chosen = RunHeadless(Data() + " --language zh --scene MainMenu --script " + TestScript("new_game_menu.txt"));
    EXPECT_NE(chosen.output.find("Language: zh"), std::string::npos) << chosen.output;
    GameRun unknown = RunHeadless(Data() + " --language xx");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.output.find("no language \"xx\" (there are zh, en)"), std::string::npos) << unknown.output;
    // The option is followed directly by another option, so it has no value of its own, and the
    // run must be refused.
    GameRun missing = RunHeadless(Data() + " --language --scene MainMenu");
    EXPECT_EQ(missing.status, 2);
}

TEST_F(ScriptRun, TheMainMenuAndTheFirstMinutesAtHomeOnAGamepadAlone) {
    GameRun r = RunHeadless(Data() + " --scene MainMenu --script " + TestScript("gamepad.txt"));
    EXPECT_EQ(r.status, 0) << r.output;
    // A saved volume of 0.6 shows that the gamepad reached the settings as well as the game, and
    // that its change was kept.
    EXPECT_FLOAT_EQ(engine::KeyValueStore(data / "prefs.json").GetFloat("VOLUME"), 0.6f);
}

// The second run starts straight in House_1 without visiting the controls screen, so the new key
// can come only from the bindings file. The log line checks that this file was the one read.
TEST_F(ScriptRun, InteractMovedToAnotherKeyOnTheControlsScreenIsUsedAtHomeAndKeptForTheNextRun) {
    GameRun first = RunHeadless(Data() + " --scene MainMenu --script " + TestScript("rebind_interact.txt"));
    ASSERT_EQ(first.status, 0) << first.output;
    GameRun second = RunHeadless(Data() + " --scene House_1 --script " + TestScript("rebind_kept.txt"));
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("Player bindings read from " + (data / "bindings.json").string()), std::string::npos);
}

// One text is JSON cut off in the middle, the other is well-formed but names a key that does not
// exist. Either way the script must still succeed with the default key.
TEST_F(ScriptRun, AWrongPlayerBindingsFileIsSaidAndTheShippedBindingsPlay) {
    for (const char* text : {"{ \"actions\": ", R"({"actions": {"GInteract": [{"key": "NoSuchKey"}]}})"}) {
        SCOPED_TRACE(text);
        // Each round replaces the text of the round before, and the stream closes at the end of
        // the statement, ahead of the run.
        std::ofstream(data / "bindings.json", std::ios::trunc) << text;
        GameRun r = RunHeadless(Data() + " --scene House_1 --script " + TestScript("seat_default_key.txt"));
        EXPECT_EQ(r.status, 0) << r.output;
        // Unlike a bad command line, a bad bindings file does not change the exit status, so this
        // logged error is what tells the player why their keys are not in use.
        EXPECT_NE(r.output.find("E Player bindings in " + (data / "bindings.json").string() + " are not used ("),
                  std::string::npos)
            << r.output;
    }
}

TEST_F(ScriptRun, ListScenesPrintsTheBuildList) {
    GameRun r = RunHeadless("--list-scenes");
    EXPECT_EQ(r.status, 0);
    // Searching for neighbouring lines as one string pins both the numbers and the order; the
    // scenes numbered 3 to 7 may change without failing this test.
    EXPECT_NE(r.output.find("0 Boot\n1 MainMenu\n2 House_1\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("8 Credits\n9 Restart\n"), std::string::npos);
}

TEST_F(ScriptRun, EveryGameSceneLoadsCleanly) {
    GameRun r = RunHeadless("--check-scenes");
    EXPECT_EQ(r.status, 0) << r.output;
}

// A file that cannot be parsed must not stop the game. The expected House_1 at the end shows that
// a readable save has taken its place.
TEST_F(ScriptRun, DamagedSaveIsSetAsideAndTheGameStarts) {
    std::ofstream(data / "prefs.json") << "{ this is not json";
    GameRun r = RunHeadless(Data() + " --script " + TestScript("new_game.txt"));
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("are damaged"), std::string::npos);
    EXPECT_EQ(SavedLevel(data), "House_1");
}
