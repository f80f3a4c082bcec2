/*
 * Gathers the Chinese texts from the asset JSON and from string literals in the game's source,
 * then compares them with the string tables, where the source text itself is the key. The
 * comparison runs both ways, so a missing entry fails and so does one nothing uses. A second test
 * looks at the translated values.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/scene/Assets.h"
#include "engine/text/StringTable.h"
#include "tests/engine/TestRuntime.h"

// The translation checker: every text a player can see, in the scenes, templates, dialogue,
// captions and the game's code, has an entry in every language, with the same markup.
namespace {
namespace fs = std::filesystem;

bool HasHan(const std::string& s) {
    // U+4E00..U+9FFF and the CJK punctuation are three-byte UTF-8 starting 0xE3..0xE9.
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // U+4E00 starts with 0xE4 and U+9FFF with 0xE9, while a text of CJK punctuation alone,
        // such as "。" (0xE3 0x80 0x82), does not count. Continuation bytes are at most 0xBF, so
        // checking every byte cannot match in the middle of a character.
        if (c >= 0xE4 && c <= 0xE9) return true;
    }
    return false;
}

// Visits the values of objects and arrays at any depth, but not object keys. The set keeps a
// repeated text once.
void CollectJson(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_string()) {
        if (HasHan(j.get<std::string>())) out.insert(j.get<std::string>());
    } else if (j.is_structured()) {
        for (const auto& v : j) CollectJson(v, out);
    }
}

std::set<std::string> AssetTexts() {
    std::set<std::string> out;
    fs::path assets = TestRuntime::GameAssets();
    for (const char* folder : {"scenes", "templates", "dialogue", "captions"})
        for (const auto& e : fs::directory_iterator(assets / folder)) {
            std::ifstream in(e.path());
            CollectJson(nlohmann::json::parse(in), out);
        }
    return out;
}

// String literals of the game's code that hold Chinese text, leaving out log lines and comments.
std::set<std::string> CodeTexts() {
    std::set<std::string> out;
    // A backslash is taken together with the character after it, so an escaped quote does not end
    // the literal. The captured text keeps its escapes as written in the source.
    const std::regex literal("\"((?:[^\"\\\\]|\\\\.)*)\"");
    for (const auto& e : fs::recursive_directory_iterator(fs::path(BONKEROO_TEST_DIR) / "../game")) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path());
        for (std::string line; std::getline(in, line);) {
            std::string code = line.substr(0, line.find("//"));
            // Works line by line, so a log call drops every literal on the line that names it, but
            // not those on its continuation lines.
            if (code.find("Log::") != std::string::npos) continue;
            for (std::sregex_iterator m(code.begin(), code.end(), literal), end; m != end; ++m)
                if (HasHan((*m)[1].str())) out.insert((*m)[1].str());
        }
    }
    return out;
}

class Translations : public ::testing::Test {
protected:
    engine::StringTable strings;
    void SetUp() override {
        std::vector<std::string> errors;
        ASSERT_TRUE(strings.Load(engine::Assets(TestRuntime::GameAssets()), errors)) << errors.front();
    }
};
}  // namespace

TEST_F(Translations, EveryTextThePlayerSeesHasAnEntryInEveryLanguage) {
    std::set<std::string> assets = AssetTexts(), code = CodeTexts();
    // With an empty set the loops below would pass without checking a text, so these floors make a
    // failed scan visible.
    ASSERT_GT(assets.size(), 40u) << "the scan found the scenes";
    ASSERT_GT(code.size(), 20u) << "the scan found the code";
    for (const auto& language : strings.languages()) {
        if (language.code == strings.sourceLanguage()) continue;
        SCOPED_TRACE(language.code);
        const auto* table = strings.TableOf(language.code);
        ASSERT_NE(table, nullptr);
        for (const auto& text : assets) EXPECT_TRUE(table->count(text)) << "missing: " << text;
        // Code builds some texts from a start and a name: "拿起 " + item is the pattern "拿起 {0}".
        for (const auto& text : code) EXPECT_TRUE(table->count(text) || table->count(text + "{0}")) << "missing: " << text;
        for (const auto& [key, value] : *table) {
            // For the key "拿起 {0}" the last lookup tries "拿起 ", the start that stands in the code.
            // Without "{0}" in the key, find gives npos and substr returns the whole key.
            bool used = assets.count(key) || code.count(key) || code.count(key.substr(0, key.find("{0}")));
            EXPECT_TRUE(used) << "an entry nothing shows (a changed source text?): " << key;
        }
    }
}

TEST_F(Translations, MarkupIsTheSameInEveryLanguage) {
    for (const auto& language : strings.languages()) {
        const auto* table = strings.TableOf(language.code);
        if (!table) continue;
        for (const auto& [key, value] : *table) {
            EXPECT_EQ(engine::MarkupOf(key), engine::MarkupOf(value)) << language.code << ": " << key << " / " << value;
            EXPECT_FALSE(value.empty()) << key;
            EXPECT_FALSE(HasHan(value)) << "left untranslated: " << key;
        }
    }
}
