/*
 * Writes small layers.json files into a temporary directory, loads them through Layers::Load and
 * checks the name lookups, the pair rules and the error text. The layer tables are static and
 * outlive a test, so a load replaces what an earlier one set. For the same reason TearDown loads
 * the game's file again before it deletes the directory.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TestRuntime.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Layers.h"

using namespace engine;

namespace {

// Load puts this in front of the body, so the numbers must agree with the fixture's player (9) and
// character (10).
constexpr const char* kNames = R"("names": {"Player": 9, "Character": 10})";

class LayerCollisions : public ::testing::Test {
protected:
    std::filesystem::path dir = TestRuntime::MakeTempDir();
    const int character = 10;
    const int player = 9;

    // The file's body after the layer names ("" for names alone).
    bool Load(const std::string& body, std::string& error) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Layers::Load reads it.
        std::ofstream(dir / "layers.json") << "{" << kNames << (body.empty() ? "" : ", ") << body << "}";
        return Layers::Load(Assets(dir), error);
    }
    bool LoadText(const std::string& text, std::string& error) {
        std::ofstream(dir / "layers.json") << text;
        return Layers::Load(Assets(dir), error);
    }
    void TearDown() override {
        std::string error;
        Layers::Load(Assets(TestRuntime::GameAssets()), error);  // the game's, for the tests after
        std::filesystem::remove_all(dir);
    }
};

}  // namespace

TEST_F(LayerCollisions, TheFileNamesTheGamesLayersAndThePairsKeptApart) {
    std::string error;
    ASSERT_TRUE(Load(R"("ignoreCollisions": [["Character", "Player"]])", error)) << error;
    EXPECT_EQ(Layers::NameToLayer("Character"), character);
    EXPECT_EQ(Layers::LayerToName(player), "Player");
    EXPECT_FALSE(Layers::Collide(character, player));
    EXPECT_FALSE(Layers::Collide(player, character));
    EXPECT_TRUE(Layers::Collide(character, character));
    EXPECT_TRUE(Layers::Collide(player, Layers::kDefault));
}

TEST_F(LayerCollisions, WithoutAFileOnlyTheRuntimesOwnLayersAreNamedAndAllMeet) {
    std::string error;
    // Keeps Character apart from itself first, so the later checks prove that loading without a
    // file clears both old names and old pairs.
    ASSERT_TRUE(Load(R"("ignoreCollisions": [["Character", "Character"]])", error));
    std::filesystem::remove(dir / "layers.json");
    EXPECT_TRUE(Layers::Load(Assets(dir), error));
    EXPECT_EQ(Layers::NameToLayer("Character"), -1) << "the runtime names no layer of the game";
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), Layers::kIgnoreRaycast);
    EXPECT_TRUE(Layers::Collide(character, character));
}

TEST_F(LayerCollisions, AFaultyFileIsNamedAndKeepsEveryPair) {
    struct Case {
        const char* text;
        const char* error;
    };
    // 32 is one past the last layer. 2 and "UI" clash although the file names each once, because
    // the runtime's own layers are already in the table. The last text breaks off inside a list,
    // so its error is checked just for the file name.
    for (const Case& c : {
             Case{R"({"ignoreCollisions": 3})", "must be a list of layer name pairs"},
             Case{R"({"names": {"Player": 9}, "ignoreCollisions": [["Player"]]})", "is not a pair of layer names"},
             Case{R"({"names": {"Player": 9}, "ignoreCollisions": [["Player", 10]]})", "is not a pair of layer names"},
             Case{R"({"names": {"Player": 9}, "ignoreCollisions": [["Player", "Nobody"]]})", "unknown layer"},
             Case{R"({"names": ["Player"]})", "must map layer names to numbers"},
             Case{R"({"names": {"Player": "nine"}})", "needs a number from 0 to 31"},
             Case{R"({"names": {"Player": 32}})", "needs a number from 0 to 31"},
             Case{R"({"names": {"Player": 2}})", "clashes with a layer already named"},
             Case{R"({"names": {"Player": 9, "Other": 9}})", "clashes with a layer already named"},
             Case{R"({"names": {"UI": 12}})", "clashes with a layer already named"},
             Case{R"({"ignoreCollisions": [)", "layers.json"},
         }) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(LoadText(c.text, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // Asks by number, since a refused file may leave the names 9 and 10 undefined.
        EXPECT_TRUE(Layers::Collide(character, player));
    }
}
