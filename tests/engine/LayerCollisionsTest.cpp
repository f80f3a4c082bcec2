#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TestRuntime.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Layers.h"

using namespace engine;

namespace {

class LayerCollisions : public ::testing::Test {
protected:
    std::filesystem::path dir = TestRuntime::MakeTempDir();
    const int character = Layers::NameToLayer("Character");
    const int player = Layers::NameToLayer("Player");

    bool Load(const std::string& text, std::string& error) {
        std::ofstream(dir / "layers.json") << text;
        return Layers::LoadCollisions(Assets(dir), error);
    }
    void TearDown() override {
        std::string error;
        Layers::LoadCollisions(Assets(TestRuntime::GameAssets()), error);  // the game's, for the tests after
        std::filesystem::remove_all(dir);
    }
};

}  // namespace

TEST_F(LayerCollisions, TheFileNamesThePairsKeptApart) {
    std::string error;
    ASSERT_TRUE(Load(R"({"ignoreCollisions": [["Character", "Player"]]})", error)) << error;
    EXPECT_FALSE(Layers::Collide(character, player));
    EXPECT_FALSE(Layers::Collide(player, character));
    EXPECT_TRUE(Layers::Collide(character, character));
    EXPECT_TRUE(Layers::Collide(player, Layers::kDefault));
}

TEST_F(LayerCollisions, NoFileEveryLayerMeetsEveryOther) {
    std::string error;
    ASSERT_TRUE(Load(R"({"ignoreCollisions": [["Character", "Character"]]})", error));
    std::filesystem::remove(dir / "layers.json");
    EXPECT_TRUE(Layers::LoadCollisions(Assets(dir), error));
    EXPECT_TRUE(Layers::Collide(character, character));
}

TEST_F(LayerCollisions, AFaultyFileIsNamedAndKeepsEveryPair) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {
             Case{R"({"ignoreCollisions": 3})", "must be a list of layer name pairs"},
             Case{R"({"ignoreCollisions": [["Character"]]})", "is not a pair of layer names"},
             Case{R"({"ignoreCollisions": [["Character", 10]]})", "is not a pair of layer names"},
             Case{R"({"ignoreCollisions": [["Character", "Player"], ["Character", "Nobody"]]})", "unknown layer"},
             Case{R"({"ignoreCollisions": [)", "layers.json"},
         }) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(Load(c.text, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(Layers::Collide(character, player));
    }
}
