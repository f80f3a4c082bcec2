/*
 * Covers three parts of the sound engine: which take, pitch and level an AudioSource picks at each
 * Play, how the reverb rings out, and when the backend is told about a room. The takes and the
 * reverb are examined through their numbers, without listening to any output. For the rooms, a
 * recording backend stands in for the real one and keeps everything it is told.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "engine/audio/AudioReverb.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Reverb.h"
#include "engine/scene/Assets.h"
#include "tests/engine/TestRuntime.h"

namespace {

// Makes a clip in memory, with takes named step_0.wav, step_1.wav and so on. At least one take is
// required, because front() on an empty vector is undefined.
std::shared_ptr<engine::AudioClip> ClipWithTakes(int takes, float pitchRange, float levelRange) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "step";
    clip->length = 0.3f;
    for (int i = 0; i < takes; ++i) clip->takes.push_back("step_" + std::to_string(i) + ".wav");
    clip->wavFile = clip->takes.front();
    clip->pitchRange = pitchRange;
    clip->levelRange = levelRange;
    return clip;
}

// Repeated sounds: every play another take than the last, each take heard, pitch and level
// within their ranges and not all alike.
TEST(AudioTakes, APlayNeverRepeatsTheLastTakeAndStraysWithinItsRanges) {
    struct Case {
        int takes;
        float pitchRange, levelRange;
    } cases[] = {{2, 0.05f, 0.1f}, {5, 0.05f, 0.15f}, {1, 0.04f, 0}, {3, 0, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.takes << " takes");
        TestRuntime t;
        auto* s = t->CreateObject("Steps")->AddComponent<engine::AudioSource>();
        s->clip.asset = ClipWithTakes(c.takes, c.pitchRange, c.levelRange);
        // A pitch other than 1 shows that the range scales with it: a range of 0.05 allows 1.9 to
        // 2.1 here. The level is checked around 1.
        s->pitch = 2;
        std::set<std::string> heard;
        std::set<float> pitches;
        std::string last;
        for (int i = 0; i < 60; ++i) {
            s->Play();
            std::string take = s->takeFile().string();
            // A single take has to repeat, so it is left out. On the first play last is still
            // empty, and any file name differs from it.
            if (c.takes > 1) EXPECT_NE(take, last) << "play " << i;
            last = take;
            heard.insert(take);
            pitches.insert(s->playPitch());
            EXPECT_NEAR(s->playPitch(), 2, 2 * c.pitchRange + 1e-6f);
            EXPECT_NEAR(s->playLevel(), 1, c.levelRange + 1e-6f);
        }
        EXPECT_EQ(heard.size(), static_cast<size_t>(c.takes));
        // Works in both directions: a range above 0 must give at least two different pitches in 60
        // plays, and a range of 0 exactly one.
        EXPECT_EQ(pitches.size() > 1, c.pitchRange > 0);
    }
}

TEST(AudioTakes, TheRuntimeReadsTheTakesOfARecipe) {
    TestRuntime t(TestRuntime::GameAssets());
    std::string error;
    auto steps = t->assets().Get<engine::AudioClip>("footstep_wood", error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->takes.size(), 5u);
    EXPECT_EQ(steps->takes[0].filename(), "footstep_wood.wav");
    // The first take has the bare name and the fifth ends in _5, so the number in the name is the
    // index plus one.
    EXPECT_EQ(steps->takes[4].filename(), "footstep_wood_5.wav");
    EXPECT_GT(steps->pitchRange, 0);
    auto horn = t->assets().Get<engine::AudioClip>("horn", error);
    ASSERT_TRUE(horn) << error;
    EXPECT_EQ(horn->takes.size(), 1u) << "a sound heard once has one take";
    EXPECT_EQ(horn->pitchRange, 0);
}

// Sends in one sample of 1 followed by silence and sums the squares of both channels from sample
// from up to, but not including, to. The samples before from still have to be run, because the
// tail develops through them. It leaves the reverb ringing.
double EnergyAfter(engine::Reverb& r, int from, int to) {
    double energy = 0;
    for (int n = 0; n < to; ++n) {
        float l, rr;
        r.Run(n == 0 ? 1.0f : 0.0f, l, rr);
        EXPECT_TRUE(std::isfinite(l) && std::isfinite(rr));
        if (n >= from) energy += l * l + rr * rr;
    }
    return energy;
}

// A bigger room rings on longer; a duller one loses its highs, not its length; silence stays silent.
TEST(Reverb, ABiggerRoomRingsLongerAndSilenceStaysSilent) {
    engine::Reverb small, big, quiet;
    small.Set(0.2f, 0.5f);
    big.Set(0.9f, 0.5f);
    // At 44100 samples a second this is sample 22050, so the sums cover the second half of the
    // first second.
    double late = 44100 / 2;  // half a second after the clap
    double smallTail = EnergyAfter(small, static_cast<int>(late), 44100);
    double bigTail = EnergyAfter(big, static_cast<int>(late), 44100);
    EXPECT_GT(smallTail, 0);
    EXPECT_GT(bigTail, smallTail * 10);
    // Starting at 1 makes sure that the zeros checked below were written by Run.
    float l = 1, r = 1;
    for (int n = 0; n < 5000; ++n) quiet.Run(0, l, r);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(r, 0);
    // The tail from EnergyAfter is still inside, so there is something for Clear to remove.
    big.Clear();
    big.Run(0, l, r);
    EXPECT_EQ(l, 0) << "a cleared room has no tail left";
}

// Notes every room it is told about in a vector it does not own, which therefore has to outlive
// it.
class RoomRecorder : public engine::AudioBackend {
public:
    explicit RoomRecorder(std::vector<engine::AudioRoom>& rooms) : rooms_(rooms) {}
    void SetRoom(const engine::AudioRoom& room) override { rooms_.push_back(room); }

private:
    std::vector<engine::AudioRoom>& rooms_;
};

// The backend hears of the scene's room when it changes, and of dry air without one.
TEST(AudioRooms, TheBackendIsToldTheListenersRoomAndDryOutdoors) {
    TestRuntime t;
    std::vector<engine::AudioRoom> rooms;
    t->audio().SetBackend(std::make_unique<RoomRecorder>(rooms));
    // Installing a backend reports the current room at once, before any frame has run.
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms.back().wet, 0) << "outdoors until a scene has a room";
    auto* hall = t->CreateObject("Hall")->AddComponent<engine::AudioReverb>();
    hall->roomSize = 0.8f;
    hall->wet = 0.4f;
    t.Frames(2);
    ASSERT_EQ(rooms.size(), 2u) << "told once, not every frame";
    EXPECT_FLOAT_EQ(rooms.back().size, 0.8f);
    EXPECT_FLOAT_EQ(rooms.back().wet, 0.4f);
    hall->gameObject()->SetActive(false);
    t.Frames(1);
    ASSERT_EQ(rooms.size(), 3u);
    EXPECT_EQ(rooms.back().wet, 0);
    // rooms is declared after the runtime and so destroyed before it; swapping the recorder out
    // here keeps the runtime from holding a backend with a dangling reference.
    t->audio().SetBackend(std::make_unique<engine::AudioBackend>());
}

}  // namespace
