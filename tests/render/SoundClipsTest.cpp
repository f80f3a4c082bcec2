/*
 * Holds the built sound clips against the JSON recipes they come from, and runs the sound
 * generator itself to check repeatability and error messages. Recipes lists the sources, ClipFiles
 * works out which WAV files a recipe yields, and the tests read those files as raw bytes. The WAV
 * checks rely on a plain 44-byte header followed by 16-bit samples. The last test goes through the
 * engine's asset lookup to show that the runtime finds the same files.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Assets.h"
#include "tests/engine/TestRuntime.h"

namespace fs = std::filesystem;

namespace {
const fs::path kRecipes = fs::path(BONKEROO_TEST_DIR) / "../assets/sounds";
const fs::path kBuilt = BONKEROO_BUILT_SOUNDS;

// Binary mode keeps the bytes as stored. A file that cannot be opened reads as an empty string, so
// callers check the size before they look at a header.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes, lowest first, by starting at the highest: 44 AC 00 00 gives 0xAC44, or 44100.
// The cast to unsigned char stops bytes of 0x80 and above from being sign-extended. The caller
// must make sure that at + 3 lies inside the string.
uint32_t Le32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

std::vector<fs::path> Recipes() {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(kRecipes))
        if (e.path().extension() == ".json") out.push_back(e.path());
    // Directory order is unspecified, so sorting gives the tests the same sequence on each
    // machine.
    std::sort(out.begin(), out.end());
    return out;
}

// Runs the generator through the shell, with quotes so that paths may contain spaces, and sends
// its error text to errFile. Returns the exit code, or -1 when the process did not exit normally,
// so a crash cannot pass for the code 1 of a refused recipe.
int RunSoundgen(const fs::path& recipe, const fs::path& out, const fs::path& errFile) {
    std::string cmd = std::string("\"") + BONKEROO_SOUNDGEN + "\" \"" + recipe.string() + "\" \"" + out.string() +
                      "\" 2>\"" + errFile.string() + "\"";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

// Every file a recipe builds: the clip itself, then its other takes.
std::vector<std::string> ClipFiles(const fs::path& recipe) {
    auto j = nlohmann::json::parse(ReadBytes(recipe));
    // A recipe without "variations", or with no "count" in it, has one take.
    int takes = j.contains("variations") ? j["variations"].value("count", 1) : 1;
    std::string name = recipe.stem().string();
    std::vector<std::string> files{name + ".wav"};
    // The first take has no number, so numbering starts at 2: a count of 3 for "step" gives
    // step.wav, step_2.wav and step_3.wav.
    for (int take = 2; take <= takes; ++take) files.push_back(name + "_" + std::to_string(take) + ".wav");
    return files;
}

// Decodes the bytes after the header as signed 16-bit samples, low byte first, so FF FF becomes
// -1. The string must hold at least 44 bytes, because the subtraction is unsigned and would wrap
// to a huge size. An odd byte at the end is dropped.
std::vector<int16_t> Samples(const std::string& wav) {
    std::vector<int16_t> out((wav.size() - 44) / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(static_cast<unsigned char>(wav[44 + 2 * i]) |
                                      (static_cast<unsigned char>(wav[45 + 2 * i]) << 8));
    return out;
}

// The story waits on clip lengths, read from the recipes; the built files, every take, must agree.
TEST(SoundClips, EveryBuiltClipIsAsLongAsItsRecipe) {
    auto recipes = Recipes();
    // A minimum count keeps the loop from passing with nothing to check if the folder is empty.
    ASSERT_GE(recipes.size(), 26u);
    for (auto& recipe : recipes) {
        auto j = nlohmann::json::parse(ReadBytes(recipe));
        double length = j.at("length").get<double>();
        bool loop = j.value("loop", false);
        for (auto& file : ClipFiles(recipe)) {
            SCOPED_TRACE(file);
            std::string wav = ReadBytes(kBuilt / file);
            // Must come before the header reads below, which index up to byte 43. It also catches
            // a missing file, which reads as empty.
            ASSERT_GE(wav.size(), 44u);
            EXPECT_EQ(wav.substr(0, 4), "RIFF");
            EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
            // In this header layout the sample rate is at byte 24, the bytes per second at 28 and
            // the size of the sample data at 40.
            uint32_t rate = Le32(wav, 24), bytesPerSecond = Le32(wav, 28), data = Le32(wav, 40);
            EXPECT_EQ(data + 44, wav.size());
            // Data size over byte rate gives seconds. The tolerance is one sample period, which
            // leaves room for rounding the length to a whole number of samples.
            EXPECT_NEAR(static_cast<double>(data) / bytesPerSecond, length, 1.0 / rate);
            if (loop) EXPECT_LE(length, 90.0) << "music and beds loop after a minute or so";
            else EXPECT_LE(length, 8.0) << "clips are a few seconds at most";
        }
    }
}

TEST(SoundClips, BuildingAgainGivesTheSameBytes) {
    fs::path dir = TestRuntime::MakeTempDir();
    for (auto& recipe : Recipes()) {
        SCOPED_TRACE(recipe.stem().string());
        // The output keeps the recipe's stem because the generator is expected to write the other
        // takes beside it under names built from that stem, which is how ClipFiles looks them up.
        fs::path again = dir / (recipe.stem().string() + ".wav");
        ASSERT_EQ(RunSoundgen(recipe, again, dir / "err.txt"), 0) << ReadBytes(dir / "err.txt");
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files.
        for (auto& file : ClipFiles(recipe))
            EXPECT_TRUE(ReadBytes(dir / file) == ReadBytes(kBuilt / file)) << file << " differs from the build's clip";
    }
    fs::remove_all(dir);
}

// A repeated sound must not be the same sound again: every take differs from the others.
TEST(SoundClips, TakesOfOneSoundDiffer) {
    int withTakes = 0;
    for (auto& recipe : Recipes()) {
        auto files = ClipFiles(recipe);
        withTakes += files.size() > 1;
        // Starting b after a compares each pair once: three takes give three comparisons.
        for (size_t a = 0; a < files.size(); ++a)
            for (size_t b = a + 1; b < files.size(); ++b)
                EXPECT_FALSE(ReadBytes(kBuilt / files[a]) == ReadBytes(kBuilt / files[b])) << files[a] << " " << files[b];
    }
    EXPECT_GE(withTakes, 6) << "footsteps, chewing, laughs and hits come in takes";
}

// A looping clip must not click where it starts again: the jump from its last sample to its
// first is no bigger than the sharpest step inside it.
TEST(SoundClips, LoopsJoinWithoutAClick) {
    int loops = 0;
    for (auto& recipe : Recipes()) {
        if (!nlohmann::json::parse(ReadBytes(recipe)).value("loop", false)) continue;
        ++loops;
        SCOPED_TRACE(recipe.stem().string());
        auto s = Samples(ReadBytes(kBuilt / (recipe.stem().string() + ".wav")));
        ASSERT_GT(s.size(), 2u);
        int sharpest = 0;
        // The samples are promoted to int before subtracting, so even a swing from -32768 to 32767
        // does not overflow. For samples 0, 300, 100, 200 the sharpest step is 300 and the jump
        // back to the start is 200, which passes.
        for (size_t i = 1; i < s.size(); ++i) sharpest = std::max(sharpest, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), sharpest);
    }
    EXPECT_GE(loops, 7) << "three pieces of music and four places";
}

// Each recipe must end with exit code 1 and an error that contains both the file name and the
// reason. The reasons are fragments, so wording around them may change. Layers are counted from 1
// in the messages, and values such as 1e300 are valid JSON numbers that must still be refused by
// range.
TEST(SoundClips, FaultyRecipesAreRefusedWithTheReason) {
    struct Case {
        const char* recipe;
        const char* reason;
    } cases[] = {
        {"not json", "not a JSON object"},
        {R"({"layers": [{"wave": "sine", "freq": 440}]})", "positive \"length\""},
        {R"({"length": -1, "layers": [{"wave": "sine", "freq": 440}]})", "\"length\" must be from"},
        {R"({"length": 1, "layers": []})", "\"layers\" must be a list"},
        {R"({"length": 1, "layers": [{"wave": "kazoo", "freq": 440}]})", "unknown wave \"kazoo\""},
        {R"({"length": 1, "layers": [{"wave": "sine"}]})", "needs \"freq\" or \"notes\""},
        {R"({"length": 1, "layers": [{"wave": "sine", "notes": "A4 H9"}]})", "unknown note \"H9\""},
        {R"({"length": 1, "layers": [{"wave": "sine", "freq": [[1, 440], [0, 220]]}]})", "in time order"},
        {R"({"length": 1, "layers": [{"wave": "noise", "filter": {"type": "comb", "freq": 1}}]})", "lowpass, highpass"},
        {R"({"length": 1, "volume": 2, "layers": [{"wave": "noise"}]})", "unknown key \"volume\""},
        {R"({"length": 1, "layers": [{"wave": 1, "freq": 440}]})", "layer 1: \"wave\" must be a string"},
        {R"({"length": 1, "layers": [{"wave": "noise"}, {"wave": "noise", "filter": {"type": 2, "freq": 1}}]})",
         "layer 2: filter: \"type\" must be a string"},
        {R"({"length": 1, "layers": [{"wave": "sine", "freq": "high"}]})", "layer 1: \"freq\" must be a number"},
        {R"({"length": "long", "layers": [{"wave": "noise"}]})", "\"length\" must be a number"},
        {R"({"length": 1, "layers": [{"wave": "noise", "follow": 1}]})", "layer 1: \"follow\" must be from"},
        {R"({"length": 1, "layers": [{"wave": "modes", "freq": 300}]})", "layer 1: a modes layer needs \"modes\""},
        {R"({"length": 1, "layers": [{"wave": "modes", "freq": 300, "modes": [[1, 1]]}]})", "entries are [ratio, gain, decay s]"},
        {R"({"length": 1, "layers": [{"wave": "glottal", "freq": 200, "formants": [[-5, 4, 1]]}]})", "all positive"},
        {R"({"length": 1, "variations": {"count": 40}, "layers": [{"wave": "noise"}]})", "variations: \"count\" must be from"},
        {R"({"length": 1, "loop": 1, "layers": [{"wave": "noise"}]})", "\"loop\" must be true or false"},
        {R"({"length": 1, "layers": [{"wave": "noise", "level": [[0, 1], [0.5, 1e300]]}]})", "\"level\" values must be from"},
        {R"({"length": 1, "layers": [{"wave": "sine", "freq": -5}]})", "\"freq\" must be from"},
        {R"({"length": 1, "layers": [{"wave": "sine", "freq": [[-1, 300]]}]})", "points are from 0 to 90 seconds"},
        {R"({"length": 1, "layers": [{"wave": "sine", "freq": 300, "tremolo": [5, 1e300]}]})", "\"tremolo\" is [rate Hz"},
    };
    fs::path dir = TestRuntime::MakeTempDir();
    for (auto& c : cases) {
        SCOPED_TRACE(c.recipe);
        // The temporary stream closes at the end of this statement, so the recipe is fully on disk
        // before the generator starts. Opening it also truncates the previous case's text.
        std::ofstream(dir / "bad.json") << c.recipe;
        EXPECT_EQ(RunSoundgen(dir / "bad.json", dir / "bad.wav", dir / "err.txt"), 1);
        std::string err = ReadBytes(dir / "err.txt");
        EXPECT_NE(err.find("bad.json"), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
    fs::remove_all(dir);
}

TEST(SoundClips, TheRuntimeFindsBuiltClipsInItsSoundsFolder) {
    engine::RuntimeConfig c;
    c.assetsDir = TestRuntime::GameAssets();
    c.dataDir = TestRuntime::MakeTempDir();
    // The clips come from the build output, not from the assets folder, so the runtime must be
    // told where they are before it is constructed.
    c.soundsDir = kBuilt;
    engine::Runtime rt(c);
    std::string error;
    auto clip = rt.assets().Get<engine::AudioClip>("horn", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_TRUE(fs::exists(clip->wavFile)) << clip->wavFile;
    EXPECT_FLOAT_EQ(clip->length, 1.0f);
    fs::remove_all(c.dataDir);
}
