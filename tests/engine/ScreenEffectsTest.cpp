/*
 * Checks how long a screen effect lasts, how it fades and how far it may shake the view. The
 * effects read the engine::Time they were built with, so a test moves them by setting unscaledTime
 * and then asking At() or playing(), with no frames run.
 */
#include <gtest/gtest.h>

#include "engine/render/ScreenEffects.h"

namespace {

TEST(ScreenEffects, AScareHitsAtOnceFadesOutAndIsGoneAfterItsSeconds) {
    engine::Time time;
    engine::ScreenEffects effects(time);
    // A start other than zero shows that times count from Play. Begun at 10 with 0.5 seconds, the
    // effect is already over at 10.5 exactly.
    time.unscaledTime = 10;
    EXPECT_FALSE(effects.playing());
    EXPECT_EQ(effects.At().flash, 0);
    effects.Play({{1, 0, 0}, 0.8f, 0.5f, 0.6f, {1, 0.2f, 0.1f}, 0.5f});
    struct Case {
        double at;
        bool playing;
        float minFlash, maxFlash;
    } cases[] = {{10.0, true, 0.8f, 0.8f}, {10.25, true, 0.01f, 0.2f}, {10.49, true, 0, 0.01f}, {10.5, false, 0, 0}, {11, false, 0, 0}};
    float lastShift = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        time.unscaledTime = c.at;
        engine::ScreenEffects::Now now = effects.At();
        EXPECT_EQ(effects.playing(), c.playing);
        EXPECT_GE(now.flash, c.minFlash);
        EXPECT_LE(now.flash, c.maxFlash);
        EXPECT_LE(now.shift, lastShift) << "the colours come back, never go further";
        lastShift = now.shift;
        if (!c.playing) {
            EXPECT_EQ(now.shake, glm::vec2(0));
            EXPECT_EQ(now.shift, 0);
        }
    }
}

TEST(ScreenEffects, NeverLastsMoreThanASecondAndANewScareReplacesTheOld) {
    engine::Time time;
    engine::ScreenEffects effects(time);
    engine::ScreenEffect slow;
    slow.seconds = 5;
    effects.Play(slow);
    time.unscaledTime = 1.0;
    EXPECT_FALSE(effects.playing()) << "held to a second";
    // Going back below one second shows that the effect really ran until the limit.
    time.unscaledTime = 0.9;
    EXPECT_TRUE(effects.playing());
    engine::ScreenEffect red;
    red.flashColor = {1, 0, 0};
    red.seconds = 0.3f;
    effects.Play(red);
    EXPECT_EQ(effects.At().flashColor, glm::vec3(1, 0, 0));
    // The red effect began at 0.9 and lasts 0.3 seconds, so it ended at 1.2.
    time.unscaledTime = 1.25;
    EXPECT_FALSE(effects.playing()) << "the new one's length counts";
    effects.Play(red);
    effects.Stop();
    EXPECT_FALSE(effects.playing());
}

TEST(ScreenEffects, ShakeStaysWithinATenthOfTheView) {
    engine::Time time;
    engine::ScreenEffects effects(time);
    engine::ScreenEffect hard;
    hard.shake = 3;  // beyond the scale: held to 1
    hard.seconds = 1;
    effects.Play(hard);
    float most = 0;
    for (int i = 0; i < 60; ++i) {
        // The last sample is at 59/60 of a second, just before the effect ends.
        time.unscaledTime = i / 60.0;
        most = std::max(most, glm::length(effects.At().shake));
    }
    EXPECT_GT(most, 0.02f);
    // Each axis may reach 0.1, so the diagonal may reach 0.1 times the square root of 2, about
    // 0.1414.
    EXPECT_LE(most, 0.1f * 1.415f);
}

}  // namespace
