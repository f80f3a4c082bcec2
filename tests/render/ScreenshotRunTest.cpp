/*
 * Runs the game as a separate process with SDL's offscreen video driver and judges it by its exit
 * status, its output and the PNG files it writes. The fixture supplies a temporary directory for
 * pictures and save data, and Image decodes the pictures for comparison. A run that exits with
 * status 2 and mentions "no window" skips the two picture tests, since such a machine cannot draw.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <stb_image.h>

#include "tests/app/GameRun.h"
#include "tests/engine/TestRuntime.h"

namespace {

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    // Asks stb_image for three channels whatever the file holds, so rgb is packed as width *
    // height * 3 bytes. The pixels are copied so that stb's buffer can be freed here. On failure
    // it returns false and leaves rgb as it was.
    bool Load(const std::filesystem::path& file) {
        int n = 0;
        unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 3);
        if (!data) return false;
        // Widening before the multiplication keeps the byte count out of int arithmetic.
        rgb.assign(data, data + static_cast<size_t>(w) * h * 3);
        stbi_image_free(data);
        return true;
    }
    int GreenPixels() const {
        int n = 0;
        // A pixel counts when green is above 180 and both other channels are below 90, so white
        // text and grey surfaces do not count.
        for (size_t i = 0; i < rgb.size(); i += 3) n += rgb[i + 1] > 180 && rgb[i] < 90 && rgb[i + 2] < 90;
        return n;
    }
};

class ScreenshotRun : public ::testing::Test {
protected:
    std::filesystem::path dir = TestRuntime::MakeTempDir();
    void TearDown() override { std::filesystem::remove_all(dir); }
    GameRun Room(const std::string& shots) {
        return RunGame("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                    "--assets " + std::string(BONKEROO_TEST_DIR) + "/fixtures/render --scene Room --data-dir " +
                        (dir / "data").string() + " --script " + BONKEROO_TEST_DIR + "/scripts/render_room.txt " + shots);
    }
};

TEST_F(ScreenshotRun, ScriptedScreenshotsShowTheFrameAndRepeatExactly) {
    GameRun first = Room("--screenshot-at 0.1 " + (dir / "a.png").string() + " --screenshot-at 0.3 " + (dir / "b.png").string());
    // The status alone is not enough to skip: the message must match too, so another failure with
    // status 2 still fails the test.
    if (first.status == 2 && first.output.find("no window") != std::string::npos)
        GTEST_SKIP() << "No GL context can start here: " << first.output;
    ASSERT_EQ(first.status, 0) << first.output;
    GameRun again = Room("--screenshot-at 0.1 " + (dir / "c.png").string());
    ASSERT_EQ(again.status, 0) << again.output;
    Image a, b, c;
    ASSERT_TRUE(a.Load(dir / "a.png"));
    ASSERT_TRUE(b.Load(dir / "b.png"));
    ASSERT_TRUE(c.Load(dir / "c.png"));
    EXPECT_EQ(a.w, 1280);
    EXPECT_EQ(a.h, 720);
    EXPECT_GT(a.GreenPixels(), 100) << "the prompt's key label is green";
    // Both pictures are taken at 0.1 seconds in separate processes, so equality means the frame
    // does not depend on real time or on state left in memory.
    EXPECT_EQ(a.rgb, c.rgb) << "a scripted run shows the same frame at the same moment";
}

TEST_F(ScreenshotRun, WithoutAScriptTheRunEndsAfterItsLastPictureInTheWindowSizeAsked) {
    GameRun r = RunGame("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                       "--assets " + std::string(BONKEROO_TEST_DIR) + "/fixtures/render --scene Room --data-dir " +
                           (dir / "data").string() + " --window 640x360 --screenshot-at 0.2 " + (dir / "a.png").string());
    if (r.status == 2 && r.output.find("no window") != std::string::npos)
        GTEST_SKIP() << "No GL context can start here: " << r.output;
    ASSERT_EQ(r.status, 0) << r.output;
    Image a;
    ASSERT_TRUE(a.Load(dir / "a.png"));
    EXPECT_EQ(a.w, 640);
    EXPECT_EQ(a.h, 360);
}

TEST_F(ScreenshotRun, WithoutADisplayTheGameSaysSoInOneLineAndPointsAtHeadless) {
    // The variables are removed from the child's environment, so a developer's desktop session
    // cannot supply a display. The output is compared whole, so an extra log line would fail the
    // test.
    GameRun r = RunGame("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "--data-dir " + (dir / "data").string());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.output, "bonkeroo: no display found; run with --headless to play without a window\n");
}

}  // namespace
