/*
 * Runs the texture generator on recipes and inspects the PNG it writes or the error it reports.
 * Texgen starts the tool and returns its exit code with its error text, while the fixture gives a
 * test its own directory for recipes and results. The shipped recipes are checked for size and
 * repeatability, a small label for its actual pixels, and faulty recipes for messages that name
 * the problem.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <stb_image.h>

#include "tests/engine/TestRuntime.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ToolRun {
    // Stays -1 unless the process exits normally, so neither success nor a refusal can be mistaken
    // for a crash.
    int status = -1;
    std::string error;
};

ToolRun Texgen(const fs::path& recipe, const fs::path& out) {
    // The error file sits beside the picture, as in "label.png.err", so outputs with different
    // names keep separate messages.
    fs::path err = out.string() + ".err";
    std::string cmd = std::string("\"") + BONKEROO_TEXGEN + "\" \"" + recipe.string() + "\" \"" + out.string() + "\" 2>\"" +
                      err.string() + "\"";
    int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(err)};
}

class Textures : public ::testing::Test {
protected:
    fs::path dir = TestRuntime::MakeTempDir();
    void TearDown() override { fs::remove_all(dir); }
    // Writes the text to a file in the test's directory and returns its path. The stream is a
    // temporary, so the file is closed before the tool reads it, and reusing a name replaces the
    // earlier recipe.
    fs::path Recipe(const std::string& name, const std::string& text) {
        fs::path p = dir / (name + ".json");
        std::ofstream(p) << text;
        return p;
    }
};

TEST_F(Textures, EveryRecipeBuildsASmallSquarePictureAndTheSameOneEachTime) {
    int recipes = 0;
    for (auto& e : fs::directory_iterator(fs::path(BONKEROO_TEST_DIR) / "../assets/textures")) {
        if (e.path().extension() != ".json") continue;
        ++recipes;
        SCOPED_TRACE(e.path().stem().string());
        fs::path a = dir / "a.png", b = dir / "b.png";
        ASSERT_EQ(Texgen(e.path(), a).status, 0);
        ASSERT_EQ(Texgen(e.path(), b).status, 0);
        // Both runs use the same recipe but different output paths, so the bytes may depend on
        // neither the path nor the moment of the run.
        EXPECT_EQ(ReadBytes(a), ReadBytes(b));
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(a.c_str(), &w, &h, &n, 3);
        ASSERT_NE(px, nullptr);
        // The pixels can go at once, as the checks below need just the dimensions.
        stbi_image_free(px);
        EXPECT_EQ(w, h);
        EXPECT_GE(w, 16);
        EXPECT_LE(w, 128);
    }
    EXPECT_GE(recipes, 20);
}

TEST_F(Textures, ALabelShowsItsTextInTheFont) {
    fs::path png = dir / "label.png";
    auto recipe = Recipe("label", R"({"size": 32, "steps": [{"op": "fill", "color": "#000000"},
        {"op": "text", "text": "I", "x": 0, "y": 0, "scale": 2, "color": "#ffffff"}]})");
    ASSERT_EQ(Texgen(recipe, png).status, 0);
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    // Rows are packed with three bytes a pixel, so this reads the red channel, which is enough for
    // white on black. It reads px directly and must not be called after the buffer is freed.
    auto lit = [&](int x, int y) { return px[(y * w + x) * 3] > 128; };
    // The I's stem is the font's middle column, two pixels a font pixel; its top bar spans three.
    EXPECT_TRUE(lit(4, 6));
    // At scale 2 a pixel's font cell is its position halved and rounded down: (5, 13) is column 2,
    // row 6, still on the stem, while (2, 0) is column 1 of the top bar and (0, 0) is the empty
    // column 0.
    EXPECT_TRUE(lit(5, 13));
    EXPECT_FALSE(lit(0, 6));
    EXPECT_TRUE(lit(2, 0));
    EXPECT_FALSE(lit(0, 0));
    EXPECT_FALSE(lit(12, 6)) << "one glyph wide";
    stbi_image_free(px);
}

TEST_F(Textures, ABadRecipeIsRefusedNamingTheStep) {
    // The expected texts are fragments of the message, and steps are counted from 1, so the
    // unknown op in second place must be reported as step 2.
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {R"({"size": 32, "steps": [{"op": "fill"}, {"op": "splatter"}]})", "step 2: unknown op \"splatter\""},
        {R"({"size": 32, "steps": [{"op": "fill", "color": "red"}]})", "step 1: fill: \"color\": \"red\" is not"},
        {R"({"size": 2, "steps": []})", "size of 4..256"},
        {R"({"size": 32})", "list of steps"},
        {R"({"size": 32, "steps": [{"color": "#ffffff"}]})", "without an \"op\""},
        {"not json", "parse"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ToolRun r = Texgen(Recipe("bad", c.text), dir / "bad.png");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.error.find(c.says), std::string::npos) << r.error;
    }
}

}  // namespace
