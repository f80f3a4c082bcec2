#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/backends/sdl/MixerAudio.h"
#include "tests/engine/TestRuntime.h"

namespace {

// Loudness and pan of a positional source as heard by a listener at the origin facing +Z.
TEST(MixerAudio, PositionalSourcesFallOffWithDistanceAndPanToTheirSide) {
    TestRuntime tr;
    auto* s = tr->CreateObject("Radio")->AddComponent<engine::AudioSource>();
    s->minDistance = 1;
    s->maxDistance = 20;
    struct Case {
        glm::vec3 at;
        float blend;
        float yaw;  // listener's turn in degrees
        float gain, pan;
    } cases[] = {
        {{0, 0, 0.5f}, 1, 0, 1, 0},         // inside the minimum distance: full
        {{2, 0, 0}, 1, 0, 0.5f, 1},         // to the right, twice the minimum distance
        {{-4, 0, 0}, 1, 0, 0.25f, -1},      // to the left
        {{0, 0, 17}, 1, 0, 1 / 17.0f * (3 / 4.0f), 0},  // fading out over the last fifth of the range
        {{0, 0, 25}, 1, 0, 0, 0},           // beyond the maximum distance: silent
        {{2, 0, 0}, 0, 0, 1, 0},            // flat source: as if in the head
        {{2, 0, 0}, 0.5f, 0, 0.75f, 0.5f},  // half positional
        {{2, 0, 0}, 1, 180, 0.5f, -1},      // the listener turned round: now on the left
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.z << " blend " << c.blend << " yaw " << c.yaw);
        s->transform()->setPosition(c.at);
        s->spatialBlend = c.blend;
        glm::mat4 listener = glm::rotate(glm::mat4(1), glm::radians(c.yaw), glm::vec3(0, 1, 0));
        auto [gain, pan] = engine::sdl::MixerAudio::Spatialise(*s, true, listener);
        EXPECT_NEAR(gain, c.gain, 1e-4f);
        EXPECT_NEAR(pan, c.pan, 1e-4f);
    }
}

}  // namespace
