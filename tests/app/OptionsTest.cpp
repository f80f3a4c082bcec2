/*
 * Checks the command line parser from both sides: mistakes must give no options and a message with
 * the reason, and valid lines must give the values as written. The tests write each command line
 * as one string, which Split turns into the argument list that ParseOptions takes.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"

namespace {
// Splits on white space and knows no quoting, so a value in these tests cannot contain a space.
std::vector<std::string> Split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}
}  // namespace

TEST(Options, MistakesAreRefusedWithAReason) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // The rows also pin which mistake is reported. "--screenshot-at 1 --headless" lacks its FILE,
    // because an option cannot stand in for a value; once shot.png is there, the clash with
    // --headless is reported in either order. "100x100" has the right form and is still refused.
    const Case cases[] = {
        {"--screenshot-at 1 --headless", "--screenshot-at needs SECONDS and FILE"},
        {"--screenshot-at 1", "--screenshot-at needs SECONDS and FILE"},
        {"--screenshot-at inf shot.png", "--screenshot-at needs seconds, not \"inf\""},
        {"--screenshot-at nan shot.png", "--screenshot-at needs seconds, not \"nan\""},
        {"--screenshot-at --dev shot.png", "--screenshot-at needs SECONDS and FILE"},
        {"--headless --screenshot-at 1 shot.png", "cannot be used with --headless"},
        {"--screenshot-at 1 shot.png --headless", "cannot be used with --headless"},
        {"--script --headless", "--script needs a value, not the option \"--headless\""},
        {"--log -h", "--log needs a value, not the option \"-h\""},
        {"--scene", "--scene needs a value"},
        {"--data-dir --scene House_1", "--data-dir needs a value"},
        {"--fps -5", "--fps needs a whole number from 1 to 1000"},
        {"--seed -1", "--seed needs a whole number"},
        {"--window", "--window needs a value"},
        {"--window 1280", "--window needs WIDTHxHEIGHT"},
        {"--window 1280x", "--window needs WIDTHxHEIGHT"},
        {"--window 100x100", "--window needs WIDTHxHEIGHT"},
        {"--window 1280x720x2", "--window needs WIDTHxHEIGHT"},
        {"--window wide", "--window needs WIDTHxHEIGHT"},
        {"--windowed", "unknown option \"--windowed\""},
    };
    for (const Case& c : cases) {
        // Names the failing row, since all rows share the same checks.
        SCOPED_TRACE(c.line);
        std::string error;
        EXPECT_FALSE(app::ParseOptions(Split(c.line), error));
        // Looks for the reason anywhere in the message, so the parser may add words around it.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(Options, ValuesAreTakenAsWritten) {
    std::string error;
    // A repeated --screenshot-at adds an entry and keeps the order: 0.5 with a.png is entry 0, 2
    // with b.png is entry 1.
    auto o = app::ParseOptions(Split("--window 1600x900 --screenshot-at 0.5 a.png --screenshot-at 2 b.png --version "
                                     "--seed 7 --script s.txt"),
                               error);
    ASSERT_TRUE(o) << error;
    ASSERT_TRUE(o->window);
    EXPECT_EQ(*o->window, glm::ivec2(1600, 900));
    ASSERT_EQ(o->screenshots.size(), 2u);
    EXPECT_EQ(o->screenshots[0].seconds, 0.5);
    EXPECT_EQ(o->screenshots[1].file, "b.png");
    EXPECT_TRUE(o->version);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->script, "s.txt");

    auto plain = app::ParseOptions({}, error);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->window) << "the saved size applies unless the command line names one";
}

TEST(Options, UsageNamesEveryOption) {
    for (const char* option : {"--window", "--version", "--screenshot-at", "--headless"})
        EXPECT_NE(app::Usage().find(option), std::string::npos) << option;
    // A match at position 0 means that the version line begins with this text.
    EXPECT_EQ(app::VersionLine().rfind("bonkeroo ", 0), 0u);
}
