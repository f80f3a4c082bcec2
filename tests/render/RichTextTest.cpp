/*
 * Checks how ParseRichText cuts marked-up text into runs that carry their own text and full style.
 * Parsing starts from kBase, so a test can tell what a tag changed from what was inherited.
 * Well-formed markup is compared run by run, while malformed markup is compared through Joined,
 * which makes the run boundaries visible.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

namespace {

using engine::ParseRichText;
using engine::TextStyle;

const TextStyle kBase{{1, 1, 1, 1}, false, 28};

// Brackets around the runs tell one run from two: "<" followed by bold "x" gives "[<][x]", while
// the same text in one run would give "[<x]". No runs give an empty string.
std::string Joined(const std::vector<engine::StyledRun>& runs) {
    std::string out;
    for (auto& r : runs) out += "[" + r.text + "]";
    return out;
}

TEST(RichText, TheGamesMarkupBecomesStyledRuns) {
    auto runs = ParseRichText("拿起碗 <color=#00FF00><b>[E]</b></color>", kBase);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "拿起碗 ");
    EXPECT_EQ(runs[0].style, kBase);
    EXPECT_EQ(runs[1].text, "[E]");
    EXPECT_TRUE(runs[1].style.bold);
    EXPECT_EQ(runs[1].style.color, glm::vec4(0, 1, 0, 1));

    auto log = ParseRichText("<color=#FF0000><b><size=14>Lights out</size></b></color> done", kBase);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].style.size, 14);
    EXPECT_TRUE(log[0].style.bold);
    EXPECT_EQ(log[0].style.color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(log[1].style, kBase);
}

TEST(RichText, NestedTagsCloseInnermostFirstAndOpenTagsLastToTheEnd) {
    auto runs = ParseRichText("<color=#FF0000>a<color=#0000FF>b</color>c<size=40>d", kBase);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].style.color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(runs[2].style.color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(runs[3].style.size, 40);
    EXPECT_EQ(runs[3].style.color, glm::vec4(1, 0, 0, 1));
    // The tag's alpha multiplies the base alpha instead of replacing it: 0x80 is 128/255, about
    // 0.502, and times 0.5 that is about 0.251.
    auto alpha = ParseRichText("<color=#FF000080>x</color>", TextStyle{{1, 1, 1, 0.5f}, false, 28});
    EXPECT_NEAR(alpha[0].style.color.a, 0.25f, 0.01f) << "a fading label fades its coloured words too";
}

TEST(RichText, MalformedMarkupIsShownAsWritten) {
    struct Case {
        const char* markup;
        const char* shown;
    } cases[] = {
        {"a < b", "[a < b]"},
        {"<color=#GG0000>x</color>", "[<color=#GG0000>x</color>]"},
        {"<color=red>x", "[<color=red>x]"},
        {"</b>x", "[</b>x]"},
        {"<i>x</i>", "[<i>x</i>]"},
        {"<size=-3>x", "[<size=-3>x]"},
        {"<b", "[<b]"},
        {"<<b>x", "[<][x]"},
        {"", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(Joined(ParseRichText(c.markup, kBase)), c.shown);
    }
    EXPECT_EQ(engine::PlainText("<b>新游戏</b> <color=#FFFF00>go</color>"), "新游戏 go");
}

}  // namespace
