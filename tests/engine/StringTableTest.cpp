/*
 * Tests how text is translated through JSON string tables, and how the markup of two texts is
 * compared. The fixture gives a test its own temporary folder; the test writes a language list and
 * tables there and only then calls Load, which reads that folder and gathers its complaints in a
 * list. What Translate returns depends on the language last set. The markup test needs no files,
 * so it stands outside the fixture.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene/Assets.h"
#include "engine/text/StringTable.h"
#include "tests/engine/TestRuntime.h"

namespace {
class StringTableFixture : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so neither this folder nor the table
    // below carries over from one test to the next.
    std::filesystem::path dir = TestRuntime::MakeTempDir();
    engine::StringTable strings;
    void TearDown() override { std::filesystem::remove_all(dir); }
    // An ofstream does not create missing folders, so the parent is made first. The stream is a
    // temporary that closes at the end of its statement, so the text is written out before Load
    // reads it.
    void Write(const std::string& file, const std::string& text) {
        std::filesystem::create_directories((dir / file).parent_path());
        std::ofstream(dir / file) << text;
    }
    bool Load(std::vector<std::string>& errors) { return strings.Load(engine::Assets(dir), errors); }
    void LoadGood() {
        Write("strings/languages.json",
              R"({"source": "zh", "languages": [{"code": "zh", "name": "中文"}, {"code": "en", "name": "English"}]})");
        Write("strings/en.json", R"({"strings": {"拿起 {0}": "Pick up {0}", "交谈与{0}": "Talk to {0}", "牛奶": "milk",
            "妈妈": "Mom", "点击": "Tap", "<b>你死了</b>": "<b>You died</b>", "你死了": "Dead", "开门": "Open the door"}})");
        std::vector<std::string> errors;
        // The message is evaluated only when the assertion fails, so front() is not called on the
        // empty list of a good load.
        ASSERT_TRUE(Load(errors)) << errors.front();
    }
};
}  // namespace

TEST_F(StringTableFixture, TextIsShownInTheChosenLanguagePieceByPiece) {
    LoadGood();
    struct Case {
        const char* source;
        const char* english;
    };
    // "拿起 牛奶" fits the entry "拿起 {0}", and the text in the hole is then looked up itself, giving
    // "Pick up milk". The doubled backslashes put a backslash and an n in the text, not a line
    // feed.
    const Case cases[] = {
        {"牛奶", "milk"},
        {"<b>你死了</b>", "<b>You died</b>"},  // a whole-text entry wins over its pieces
        {"<size=40>你死了</size>", "<size=40>Dead</size>"},
        {"拿起 牛奶", "Pick up milk"},
        {"交谈与妈妈", "Talk to Mom"},
        {"<color=#00ff45>点击</color> 开门", "<color=#00ff45>Tap</color> Open the door"},
        {"<color=#00ff45>E</color> 拿起 牛奶", "<color=#00ff45>E</color> Pick up milk"},
        {"开门\\n牛奶", "Open the door\\nmilk"},
        {"  牛奶 ", "  milk "},
        {"拿起 面包", "Pick up 面包"},  // the pattern holds; the hole has no entry
        {"无人知晓", "无人知晓"},
        {"Already English", "Already English"},
        {"", ""},
    };
    EXPECT_TRUE(strings.SetLanguage("en"));
    for (const Case& c : cases) EXPECT_EQ(strings.Translate(c.source), c.english) << c.source;
    ASSERT_TRUE(strings.SetLanguage("zh"));
    for (const Case& c : cases) EXPECT_EQ(strings.Translate(c.source), c.source) << "the source language is as written";
    // A refused language leaves the earlier choice standing.
    EXPECT_FALSE(strings.SetLanguage("fr"));
    EXPECT_EQ(strings.language(), "zh");
}

TEST_F(StringTableFixture, BrokenTablesAreReportedByFile) {
    // Three faults in one load: de has no name, en holds a number where a text belongs, and fr is
    // listed without a table file. Load has to go on past the first to report them together.
    Write("strings/languages.json", R"({"source": "zh", "languages": [{"code": "zh", "name": "中文"}, {"code": "de"},
        {"code": "en", "name": "English"}, {"code": "fr", "name": "Français"}]})");
    Write("strings/en.json", R"({"strings": {"牛奶": 3}})");
    std::vector<std::string> errors;
    EXPECT_FALSE(Load(errors));
    auto has = [&](const std::string& what) {
        for (auto& e : errors)
            if (e.find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("a language needs a plain \"code\" and a \"name\""));
    EXPECT_TRUE(has("strings/en.json: \"牛奶\" is not a text"));
    EXPECT_TRUE(has("fr.json"));
}

TEST(StringMarkup, TagsBreaksAndHolesMustMatchBetweenLanguages) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"<b>你死了</b>", "<b>You died</b>", true},
        {"<b>你死了</b>", "You died", false},
        {"谢谢\\n\\n故事", "Thanks\\n\\nStory", true},
        {"谢谢\\n\\n故事", "Thanks\\nStory", false},
        {"<color=#ff0000>红</color>", "<color=#00ff00>red</color>", false},
        {"<size=14>小</size>", "<size=14>small</size>", true},
        {"拿起 {0}", "Pick up", false},
        {"拿起 {0}", "{0}, picked up", true},
        {"<b>a</b><i>", "<b>a</b>", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::MarkupOf(c.a) == engine::MarkupOf(c.b), c.same) << c.a << " / " << c.b;
}
