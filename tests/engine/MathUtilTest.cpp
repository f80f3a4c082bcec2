/*
 * Checks the smoothing, interpolation and rotation helpers against hand-worked values and general
 * properties such as no overshoot, clamped factors and no roll. SmoothDamp keeps its speed in a
 * variable of the caller, so a run of calls must pass the same variable each time. Floats that
 * come out exactly are compared with EXPECT_EQ, the rest within a tolerance.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/MathUtil.h"

using namespace engine;

TEST(SmoothDamp, ConvergesWithoutOvershootAtAnyFrameRate) {
    // Each rate covers two seconds, from 20 steps at 10 fps to 288 at 144 fps, and must end within
    // 0.001 of the target.
    for (int fps : {10, 30, 60, 144}) {
        float dt = 1.0f / fps, x = 0, v = 0;
        float previous = 0;
        for (int i = 0; i < fps * 2; ++i) {
            x = SmoothDamp(x, 1.0f, v, 0.3f, dt);
            EXPECT_LE(x, 1.0f) << fps;
            EXPECT_GE(x, previous) << fps;
            previous = x;
        }
        EXPECT_NEAR(x, 1.0f, 1e-3f) << fps;
    }
}

TEST(SmoothDamp, KnownStepsAndLimits) {
    float v = 0;
    // One step of 0.1 s with smoothTime 0.3: omega 6.667, x 0.667.
    float x = SmoothDamp(0.0f, 1.0f, v, 0.3f, 0.1f);
    // k stands in for exp(-0.6667) as a cubic fraction, about 1 / 1.9496 = 0.513. Starting from
    // rest, x comes to 1 - 1.6667 * 0.513, about 0.145.
    float k = 1 / (1 + 0.6667f + 0.48f * 0.6667f * 0.6667f + 0.235f * 0.6667f * 0.6667f * 0.6667f);
    EXPECT_NEAR(x, 1 - (1 + 0.6667f) * k, 1e-4f);
    EXPECT_GT(v, 0);

    // A speed limit of 2 over a smoothing time of 1 treats a far target as one 2 units away.
    float limitedV = 0, nearV = 0;
    float limited = SmoothDamp(0.0f, 100.0f, limitedV, 1.0f, 0.1f, 2.0f);
    EXPECT_NEAR(limited, SmoothDamp(0.0f, 2.0f, nearV, 1.0f, 0.1f), 1e-5f);
    EXPECT_NEAR(limitedV, nearV, 1e-5f);

    float still = 0.5f;
    EXPECT_EQ(SmoothDamp(0.25f, 1.0f, still, 0.3f, 0.0f), 0.25f);  // no time, no change
    EXPECT_EQ(still, 0.5f);

    glm::vec2 v2(0), p2(0);
    for (int i = 0; i < 200; ++i) p2 = SmoothDamp(p2, glm::vec2(3, -4), v2, 0.1f, 1 / 60.0f);
    EXPECT_NEAR(glm::length(p2 - glm::vec2(3, -4)), 0, 1e-3f);
    glm::vec3 v3(0), p3(0);
    for (int i = 0; i < 200; ++i) p3 = SmoothDamp(p3, glm::vec3(1, 2, 3), v3, 0.1f, 1 / 60.0f);
    EXPECT_NEAR(glm::length(p3 - glm::vec3(1, 2, 3)), 0, 1e-3f);
}

TEST(Interpolation, LerpAndSlerpClampTheirFactor) {
    EXPECT_EQ(Lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_EQ(Lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_EQ(Lerp(glm::vec3(0), glm::vec3(2), -1.0f), glm::vec3(0));
    glm::quat a(1, 0, 0, 0), b = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    glm::quat half = Slerp(a, b, 0.5f);
    EXPECT_NEAR(glm::degrees(glm::angle(half)), 45.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(Slerp(a, b, 7.0f), b), 1.0f, 1e-6f);
    // b and -b are the same rotation, so the sign of the result is free and just the size of the
    // dot product counts.
    EXPECT_NEAR(std::abs(glm::dot(Slerp(a, -b, 1.0f), b)), 1.0f, 1e-6f);  // the short way round
}

TEST(Interpolation, MoveTowardsStopsAtTheTarget) {
    EXPECT_EQ(MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    // The step is a length, so it stays positive when the target lies below.
    EXPECT_EQ(MoveTowards(0.0f, -1.0f, 0.25f), -0.25f);
    EXPECT_EQ(MoveTowards(0.9f, 1.0f, 0.25f), 1.0f);
    EXPECT_EQ(MoveTowards(glm::vec3(0), glm::vec3(0, 0, 10), 4), glm::vec3(0, 0, 4));
    EXPECT_EQ(MoveTowards(glm::vec3(0), glm::vec3(0, 0, 1), 4), glm::vec3(0, 0, 1));
}

TEST(LookRotation, ForwardIsPlusZAndUpIsPlusY) {
    struct Case {
        // The last two look straight up and down, where forward is parallel to the up axis and the
        // usual cross product vanishes. {0, -3, 0} also shows that the input need not have unit
        // length.
        glm::vec3 forward;
    } cases[] = {{{0, 0, 1}}, {{1, 0, 0}}, {{0, 0, -1}}, {{1, 1, 1}}, {{0, 1, 0}}, {{0, -3, 0}}};
    for (auto c : cases) {
        glm::quat q = LookRotation(c.forward);
        glm::vec3 f = q * glm::vec3(0, 0, 1);
        EXPECT_NEAR(glm::length(f - glm::normalize(c.forward)), 0, 1e-5f);
        glm::vec3 right = q * glm::vec3(1, 0, 0);
        EXPECT_NEAR(right.y, 0, 1e-5f);  // no roll when looking anywhere but straight up or down
    }
    // An upside-down result would also pass the checks on forward and right.y, so up is compared
    // once by itself.
    EXPECT_NEAR(glm::length(LookRotation({1, 0, 0}) * glm::vec3(0, 1, 0) - glm::vec3(0, 1, 0)), 0, 1e-5f);
    // A zero vector has no direction and gives the identity; glm::quat takes w first.
    EXPECT_EQ(LookRotation(glm::vec3(0)), glm::quat(1, 0, 0, 0));
}
