/*
 * Checks that saved settings survive restarts, damaged files, failing disks and a process killed
 * in the middle of a save. A KeyValueStore reads its file when it is constructed and writes it on
 * Flush, through a temporary that is renamed over the old file. Tests judge a save by opening
 * another store on the same file, as a new run would. FailingStoreFiles stands between store and
 * disk and makes a chosen call fail, so call counts have to be reset between loading and saving.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/storage/DurableWrite.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/engine/FailingStoreFiles.h"
#include "tests/engine/TestRuntime.h"

namespace {
// Declare it before the stores that use it, so that the folder is removed after they are gone.
struct TempDir {
    std::filesystem::path path = TestRuntime::MakeTempDir();
    ~TempDir() { std::filesystem::remove_all(path); }
    std::filesystem::path operator/(const char* name) const { return path / name; }
    // Names in the folder that start with `prefix`.
    int Count(const std::string& prefix) const {
        int n = 0;
        // Searching backwards from position 0 can match only at the start of the name, so this is
        // a test for the prefix.
        for (auto& f : std::filesystem::directory_iterator(path)) n += f.path().filename().string().rfind(prefix, 0) == 0;
        return n;
    }
    void RemoveTemporaries() const {
        for (auto& f : std::filesystem::directory_iterator(path))
            if (f.path().extension() == ".tmp") std::filesystem::remove(f.path());
    }
    int Temporaries() const {
        int n = 0;
        // The extension is the last part of a name only, so "x.tmp.old" does not count.
        for (auto& f : std::filesystem::directory_iterator(path)) n += f.path().extension() == ".tmp";
        return n;
    }
};

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The store lives only inside this call, so callers open the file afresh. A failed ASSERT leaves
// this helper but not the test that called it, and it requires the function to return void.
void SaveLevel(const std::filesystem::path& file, const std::string& level) {
    engine::KeyValueStore s(file);
    s.SetString("LEVEL", level);
    s.SetFloat("VOLUME", 0.25f);
    ASSERT_TRUE(s.Flush());
}
}  // namespace

TEST(Store, FlushedValuesSurviveANewRun) {
    TempDir dir;
    SaveLevel(dir / "prefs.json", "Mart_1");
    engine::KeyValueStore again(dir / "prefs.json");
    EXPECT_EQ(again.GetString("LEVEL"), "Mart_1");
    EXPECT_FLOAT_EQ(again.GetFloat("VOLUME", 1), 0.25f);
    // This key was never saved, so the caller's default comes back.
    EXPECT_FLOAT_EQ(again.GetFloat("SENSITIVITY", 3.5f), 3.5f);
    EXPECT_EQ(dir.Temporaries(), 0);
}

TEST(Store, DamagedFileIsSetAsideReportedAndDefaultsUsed) {
    const std::string deep = "{\"strings\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // In turn: a text cut off midway, valid JSON that is not an object, bytes that are no JSON, a
    // number too large for a double, and nesting far too deep.
    for (std::string damage : {std::string("{\"strings\": {\"LEVEL\": "), std::string("[1, 2]"),
                               std::string("\x01\x02garbage"), std::string("{\"floats\": {\"VOLUME\": 1e999}}"), deep}) {
        SCOPED_TRACE(damage.substr(0, 40));
        TempDir dir;
        std::ofstream(dir / "prefs.json") << damage;
        engine::LogCapture log;
        engine::KeyValueStore s(dir / "prefs.json");
        EXPECT_EQ(s.GetString("LEVEL", "none"), "none");
        EXPECT_TRUE(log.Contains("are damaged"));
        EXPECT_TRUE(log.Contains("kept as"));
        EXPECT_EQ(dir.Count("prefs.json.damaged-"), 1) << "the damaged file is kept beside";
        s.SetString("LEVEL", "House_1");
        // With the damaged file out of the way, the name is free again and saving works as usual.
        EXPECT_TRUE(s.Flush());
    }
}

TEST(Store, TwoDamagedFilesInOneSecondAreBothKept) {
    TempDir dir;
    for (const char* damage : {"{broken", "[also broken]", "{\"strings\": "}) {
        std::ofstream(dir / "prefs.json") << damage;
        // Constructing the store is what sets the file aside; the next round then writes a new
        // damaged one under the same name.
        engine::KeyValueStore s(dir / "prefs.json");
    }
    EXPECT_EQ(dir.Count("prefs.json.damaged-"), 3);
}

TEST(Store, ADamagedFileThatCannotBeMovedIsNotReportedAsKept) {
    TempDir dir;
    std::ofstream(dir / "prefs.json") << "{broken";
    // Shared with the store, so the test can still steer and inspect it after handing it over.
    auto files = std::make_shared<FailingStoreFiles>();
    files->failAt = 5;  // open, read, read (end), close, then the rename: a read-only disk
    files->error = EROFS;
    engine::LogCapture log;
    engine::KeyValueStore s(dir / "prefs.json", files);
    EXPECT_TRUE(log.Contains("could not be set aside")) << ::testing::PrintToString(log.Texts());
    EXPECT_FALSE(log.Contains("kept as"));
    EXPECT_EQ(dir.Count("prefs.json.damaged-"), 0);
}

TEST(Store, AWronglyTypedValueLosesOnlyItsOwnKey) {
    struct Case {
        const char* file;
        const char* level;  // what LEVEL reads, "none" for the default
        float volume;
    };
    // The damage reaches no further than the value or section it is in. 1e300 is a valid double
    // but too large for a float, so VOLUME alone falls back to 0.5. If "strings" is a list, its
    // keys are lost while "floats" is still read.
    const Case cases[] = {
        {R"({"strings": {"LEVEL": 7}, "floats": {"VOLUME": 0.25}})", "none", 0.25f},
        {R"({"strings": {"LEVEL": "Bus"}, "floats": {"SENSITIVITY": "high", "VOLUME": 0.25}})", "Bus", 0.25f},
        {R"({"strings": {"LEVEL": "Bus"}, "floats": {"VOLUME": 1e300}})", "Bus", 0.5f},
        {R"({"strings": {"LEVEL": "Bus", "X": [[1]]}, "floats": {"VOLUME": null}})", "Bus", 0.5f},
        {R"({"strings": ["Bus"], "floats": {"VOLUME": 0.25}})", "none", 0.25f},
        {R"({"strings": {"LEVEL": "Bus"}, "floats": 0.25})", "Bus", 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        std::ofstream(dir / "prefs.json") << c.file;
        engine::LogCapture log;
        engine::KeyValueStore s(dir / "prefs.json");
        EXPECT_EQ(s.GetString("LEVEL", "none"), c.level);
        EXPECT_FLOAT_EQ(s.GetFloat("VOLUME", 0.5f), c.volume);
        EXPECT_FLOAT_EQ(s.GetFloat("SENSITIVITY", 3.5f), 3.5f);
        EXPECT_TRUE(log.Contains("the default is used instead"));
        // The file as a whole is readable, so it must stay where it is.
        EXPECT_FALSE(log.Contains("damaged"));
        EXPECT_EQ(dir.Count("prefs.json.damaged-"), 0);
    }
}

TEST(Store, ANumberThatIsNoNumberDoesNotCostTheRestOfTheSave) {
    TempDir dir;
    {
        engine::KeyValueStore s(dir / "prefs.json");
        s.SetString("LEVEL", "Bus");
        // JSON has no form for this value or for infinity. The point is that saving them still
        // leaves a file that the next run can read.
        s.SetFloat("SENSITIVITY", std::numeric_limits<float>::quiet_NaN());
        s.SetFloat("VOLUME", std::numeric_limits<float>::infinity());
        ASSERT_TRUE(s.Flush());
    }
    engine::LogCapture log;
    engine::KeyValueStore again(dir / "prefs.json");
    EXPECT_EQ(again.GetString("LEVEL"), "Bus");
    EXPECT_FLOAT_EQ(again.GetFloat("SENSITIVITY", 3.5f), 3.5f);
    EXPECT_FALSE(log.Contains("damaged")) << ::testing::PrintToString(log.Texts());
}

TEST(Store, AFileThatCannotBeReadIsLeftAloneAndNotSavedOver) {
    {
        TempDir dir;
        // A folder under the file's name cannot be read as a file, and that holds even for a user
        // with every permission.
        std::filesystem::create_directory(dir / "prefs.json");
        engine::LogCapture log;
        engine::KeyValueStore s(dir / "prefs.json");
        EXPECT_TRUE(log.Contains("could not be read"));
        s.SetString("LEVEL", "House_1");
        // The store does not know what it failed to read, so saving is refused; it would replace
        // contents that may be perfectly good.
        EXPECT_FALSE(s.Flush());
        EXPECT_TRUE(std::filesystem::is_directory(dir / "prefs.json"));
        EXPECT_EQ(dir.Count("prefs.json.damaged-"), 0);
    }
    for (int failAt : {1, 2}) {  // the open, the read
        SCOPED_TRACE(failAt);
        TempDir dir;
        SaveLevel(dir / "prefs.json", "Mart_1");
        const std::string before = ReadText(dir / "prefs.json");
        auto files = std::make_shared<FailingStoreFiles>();
        // Set before the store is constructed, because the constructor does the reading.
        files->failAt = failAt;
        files->error = EACCES;
        engine::LogCapture log;
        engine::KeyValueStore s(dir / "prefs.json", files);
        EXPECT_TRUE(log.Contains("could not be read"));
        EXPECT_EQ(s.GetString("LEVEL", "none"), "none");
        s.SetString("LEVEL", "House_1");
        EXPECT_FALSE(s.Flush());
        EXPECT_EQ(ReadText(dir / "prefs.json"), before);
        EXPECT_EQ(dir.Count("prefs.json.damaged-"), 0);
    }
}

TEST(Store, AFailedFlushKeepsTheOldFileAndLeavesNoTemporary) {
    // Calls of one flush: open the temporary, write, sync, close, rename.
    const std::pair<int, const char*> steps[] = {{1, "create"}, {2, "write"}, {3, "sync"}, {4, "close"}, {5, "rename"}};
    for (auto [call, step] : steps) {
        SCOPED_TRACE(step);
        TempDir dir;
        SaveLevel(dir / "prefs.json", "Mart_1");
        engine::KeyValueStore s(dir / "prefs.json");
        auto files = std::make_shared<FailingStoreFiles>();
        engine::KeyValueStore failing(dir / "prefs.json", files);
        // Constructing the store has already made calls to read the file. Counting from zero again
        // makes call 1 the opening of the temporary and call 5 the rename.
        files->calls = 0;
        files->failAt = call;
        files->error = ENOSPC;
        failing.SetString("LEVEL", "House_2");
        engine::LogCapture log;
        EXPECT_FALSE(failing.Flush());
        EXPECT_TRUE(log.Contains(std::string("Could not save settings to ") + (dir / "prefs.json").string() + " (" + step))
            << ::testing::PrintToString(log.Texts());
        // Read through a store without the failing layer, so this is what is really on disk.
        EXPECT_EQ(engine::KeyValueStore(dir / "prefs.json").GetString("LEVEL"), "Mart_1");
        EXPECT_EQ(dir.Temporaries(), 0);
    }
}

TEST(Store, ShortWritesAreCarriedOnAndEveryFlushHasItsOwnTemporary) {
    TempDir dir;
    auto files = std::make_shared<FailingStoreFiles>();
    // Each write takes at most 7 bytes, so one save needs several writes and has to go on from
    // where the last one stopped.
    files->maxWrite = 7;
    engine::KeyValueStore s(dir / "prefs.json", files);
    s.SetString("LEVEL", "Outside_3");
    s.SetFloat("SENSITIVITY", 2.5f);
    ASSERT_TRUE(s.Flush());
    // Nothing has changed since the first flush, yet the file is written again, which gives the
    // second temporary name to compare.
    ASSERT_TRUE(s.Flush());
    engine::KeyValueStore again(dir / "prefs.json");
    EXPECT_EQ(again.GetString("LEVEL"), "Outside_3");
    EXPECT_FLOAT_EQ(again.GetFloat("SENSITIVITY"), 2.5f);
    std::vector<std::string> temporaries;
    for (auto& p : files->opened)
        if (std::filesystem::path(p).extension() == ".tmp") temporaries.push_back(p);
    ASSERT_EQ(temporaries.size(), 2u);
    EXPECT_NE(temporaries[0], temporaries[1]);
    EXPECT_EQ(dir.Temporaries(), 0);
}

// Saves that fail or are killed at every possible call: the next run always finds the old or
// the new level, never a damaged or missing one.
TEST(Store, ASaveInterruptedAnywhereLeavesTheOldOrTheNewLevel) {
    constexpr int kRuns = 3000;
    // A fixed seed gives the same faults each time, so a failing run number can be repeated.
    std::mt19937 random(1234);
    const int errors[] = {EIO, ENOSPC, EROFS, EINTR, EDQUOT};
    TempDir dir;
    const auto file = dir / "prefs.json";
    SaveLevel(file, "Level_0");
    // The level known to be on disk, carried from run to run.
    std::string expected = "Level_0";
    int failedSaves = 0, killedSaves = 0;
    for (int run = 1; run <= kRuns; ++run) {
        auto files = std::make_shared<FailingStoreFiles>();
        bool worked = false;
        {
            engine::LogCapture quiet;
            engine::KeyValueStore s(file, files);
            ASSERT_EQ(s.GetString("LEVEL"), expected);
            s.SetString("LEVEL", "Level_" + std::to_string(run));
            files->calls = 0;
            // A plain save makes five calls, so 6 and 7 let some saves succeed unless short writes
            // add more calls.
            files->failAt = 1 + static_cast<int>(random() % 7);
            // A crash throws Killed out of the flush, so the store gets no error code to act on;
            // otherwise the call reports the error chosen below.
            files->crash = random() % 2;
            files->error = errors[random() % std::size(errors)];
            // One run in three caps each write at 1 to 40 bytes. That splits the save into more
            // calls, so faults also fall between two parts of the text.
            files->maxWrite = random() % 3 ? 0 : 1 + random() % 40;
            try {
                worked = s.Flush();
            } catch (const FailingStoreFiles::Killed&) {
                ++killedSaves;
            }
        }
        engine::LogCapture log;
        engine::KeyValueStore next(file);
        const std::string level = next.GetString("LEVEL", "<missing>");
        // After a failed save either level is right, depending on whether the rename had happened.
        // Only a flush that returned true has to show the new one.
        ASSERT_TRUE(level == expected || level == "Level_" + std::to_string(run)) << "run " << run << ": " << level;
        if (worked) {
            ASSERT_EQ(level, "Level_" + std::to_string(run));
        }
        failedSaves += !worked;
        ASSERT_FALSE(log.Contains("damaged")) << "run " << run;
        ASSERT_EQ(dir.Count("prefs.json.damaged-"), 0);
        // The next run builds on whichever level was found.
        expected = level;
        // A killed save may leave its temporary behind; the next run must not trip on it.
        if (!files->crash) {
            ASSERT_EQ(dir.Temporaries(), 0) << "run " << run;
        }
        // Clears what a killed save left, so the next run's count starts from zero.
        dir.RemoveTemporaries();
    }
    // Makes sure the faults really struck often enough to mean something. Killed saves are counted
    // here as well, since they never set worked.
    EXPECT_GT(failedSaves, kRuns / 4);
    EXPECT_GT(killedSaves, kRuns / 4);
}

namespace {
// Kills its own process in the middle of a save, as a player pulling the plug would.
struct KilledAtSync : engine::StoreFiles {
    // At this call the temporary is written but not yet renamed. SIGKILL cannot be caught, so no
    // destructor or clean-up runs and the file stays behind.
    int Fsync(int) override {
        ::kill(::getpid(), SIGKILL);
        return -1;
    }
};

// A process that has ended: its number names nobody now.
pid_t EndedProcess() {
    // The child leaves by _exit, which skips the exit handlers and buffers it shares with the test
    // program. Waiting for it matters: until then the ended child still holds its number.
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}
}  // namespace

TEST(Store, ASaveKilledMidwayLeavesATemporaryThatTheNextStartRemoves) {
    TempDir dir;
    SaveLevel(dir / "prefs.json", "Mart_1");
    pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        engine::KeyValueStore s(dir / "prefs.json", std::make_shared<KilledAtSync>());
        s.SetString("LEVEL", "House_2");
        s.Flush();
        // Reached only if the save was not killed. The parent would then see an ordinary exit and
        // fail its check for the signal.
        _exit(1);
    }
    int status = 0;
    waitpid(game, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    ASSERT_EQ(dir.Temporaries(), 1);

    engine::LogCapture log;
    engine::KeyValueStore next(dir / "prefs.json");
    EXPECT_EQ(next.GetString("LEVEL"), "Mart_1");
    EXPECT_EQ(dir.Temporaries(), 0);
    // A temporary's name carries the number of the process that wrote it, here the killed child's.
    EXPECT_TRUE(log.Contains("Removed prefs.json." + std::to_string(game) + "-")) << ::testing::PrintToString(log.Texts());
}

// Only the store's own temporaries go, and only those nobody can be writing: the copy that made
// it has ended, or it is older than any save takes (its number may belong to another program).
TEST(Store, OnlyItsOwnStaleTemporariesAreRemovedAtStart) {
    const std::string ended = std::to_string(EndedProcess());
    // The test's own number stands for a copy that is certainly still running.
    const std::string running = std::to_string(::getpid());
    const auto fresh = std::chrono::seconds(0), old = std::chrono::seconds(120);
    struct Case {
        std::string name;
        std::chrono::seconds age;
        bool removed;
    };
    // The first four names have the full form: file, process number, counter, ".tmp". With an
    // ended process they go at any age; with a running one only when old. Each of the others
    // departs from that form or belongs to another file, and stays although it is old.
    const Case cases[] = {
        {"prefs.json." + ended + "-0.tmp", fresh, true},
        {"prefs.json." + ended + "-41.tmp", old, true},
        {"prefs.json." + running + "-7.tmp", fresh, false},  // another copy saving right now
        {"prefs.json." + running + "-8.tmp", old, true},
        {"prefs.json.tmp", old, false},
        {"prefs.json." + ended + ".tmp", old, false},
        {"prefs.json." + ended + "-.tmp", old, false},
        {"prefs.json." + ended + "-x.tmp", old, false},
        {"prefs.json.-" + ended + "-0.tmp", old, false},
        {"prefs.json.0-0.tmp", old, false},
        {"prefs.json." + ended + "-0.tmp.old", old, false},
        {"prefs.json.damaged-1700000000", old, false},
        {"bindings.json." + ended + "-0.tmp", old, false},
        {"notes.tmp", old, false},
    };
    TempDir dir;
    // Done before the leftovers are made, because the store opened here would already remove some
    // of them.
    SaveLevel(dir / "prefs.json", "Mart_1");
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const Case& c : cases) {
        std::ofstream(dir.path / c.name) << "{\"strings\": {\"LEVEL\": \"half";
        // Set after the text is written and the stream closed, since writing would bring the time
        // back to now.
        std::filesystem::last_write_time(dir.path / c.name, now - c.age);
    }
    // A folder of that name is not a save's temporary.
    std::filesystem::create_directory(dir.path / ("prefs.json." + ended + "-9.tmp"));

    engine::KeyValueStore s(dir / "prefs.json");
    EXPECT_EQ(s.GetString("LEVEL"), "Mart_1");
    for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(dir.path / c.name), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(dir.path / ("prefs.json." + ended + "-9.tmp")));

    // Any other file kept durably loses its stale temporaries before its next save.
    engine::StoreFiles files;
    std::string failure;
    // The "bindings.json" leftover survived the start of the other store and goes now that its own
    // file is saved. "notes.tmp" belongs to neither file and stays.
    ASSERT_TRUE(engine::WriteDurably(files, dir.path / "bindings.json", "{}\n", failure)) << failure;
    EXPECT_FALSE(std::filesystem::exists(dir.path / ("bindings.json." + ended + "-0.tmp")));
    EXPECT_TRUE(std::filesystem::exists(dir.path / "notes.tmp"));
}
