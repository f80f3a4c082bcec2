/*
 * Checks when coroutine sequences run, when their waits end and what stops them. The sequences
 * push a value into a vector before and after waiting, so its size tells how far one has come. The
 * fixture's runtime makes 60 frames a second, which turns each wait into a number of frames.
 * StartSequence runs a sequence up to its first wait at once, and later frames carry it on.
 */
#include <gtest/gtest.h>

#include "tests/engine/Recorder.h"
#include "tests/engine/TestRuntime.h"

using engine::NextFrame;
using engine::Sequence;
using engine::Wait;

namespace {
class Host : public engine::Component {};

// The coroutine keeps its reference parameters as references across the wait, so the runtime and
// the vector must outlive it.
Sequence Stamp(engine::Runtime& rt, std::vector<double>& at, double seconds) {
    at.push_back(rt.time.time);
    co_await Wait(seconds);
    at.push_back(rt.time.time);
}

// Leaves five entries when it runs to its end: two from each Stamp and the -1, which no game time
// can equal.
Sequence Outer(engine::Runtime& rt, std::vector<double>& at) {
    co_await Stamp(rt, at, 0.5);
    co_await Stamp(rt, at, 0.25);
    at.push_back(-1);
}
}  // namespace

class Sequences : public ::testing::Test {
protected:
    TestRuntime t{TestRuntime::FixtureAssets(), 60};
    Host* host = nullptr;
    std::vector<double> at;
    void SetUp() override {
        t->scenes().LoadSceneNow("Empty");
        host = t->CreateObject("host")->AddComponent<Host>();
    }
};

TEST_F(Sequences, RunsSynchronouslyToFirstWaitThenResumesInGameTime) {
    host->StartSequence(Stamp(t.rt(), at, 1.0));
    ASSERT_EQ(at.size(), 1u) << "ran up to its first wait at once";
    // 59 frames are about 0.983 seconds, one frame short of the wait.
    t.Frames(59);
    EXPECT_EQ(at.size(), 1u);
    t.Frames(1);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[1], 1.0, 1e-6);
}

TEST_F(Sequences, ZeroWaitLastsUntilNextFrameEvenWhilePaused) {
    // Game time stands still from here, so the wait can only end by the frame having passed.
    t->time.timeScale = 0;
    host->StartSequence(Stamp(t.rt(), at, 0));
    EXPECT_EQ(at.size(), 1u);
    t.Frames(1);
    EXPECT_EQ(at.size(), 2u);
}

TEST_F(Sequences, TimeScaleZeroStandsTimedWaitsStill) {
    host->StartSequence(Stamp(t.rt(), at, 0.5));
    // These 10 frames use up a third of the 30 that 0.5 seconds take. The 600 paused ones add
    // nothing, and the last 20 complete the wait.
    t.Frames(10);
    t->time.timeScale = 0;
    t.Frames(600);
    EXPECT_EQ(at.size(), 1u);
    t->time.timeScale = 1;
    t.Frames(20);
    EXPECT_EQ(at.size(), 2u);
}

TEST_F(Sequences, AwaitingAnotherRunsItToItsEnd) {
    host->StartSequence(Outer(t.rt(), at));
    t.Frames(30);  // 0.5 s
    ASSERT_EQ(at.size(), 3u) << "first nested ended and the second began in the same frame";
    // 15 frames are the second wait's 0.25 seconds. Its closing stamp and the -1 come in the same
    // frame.
    t.Frames(15);
    ASSERT_EQ(at.size(), 5u);
    EXPECT_EQ(at.back(), -1);
    EXPECT_EQ(t->sequences.Running(), 0u);
}

TEST_F(Sequences, StopWithTheirObjectOrOnRequest) {
    struct Case {
        const char* what;
        std::function<void(TestRuntime&, Host*)> stop;
    };
    std::vector<Case> cases = {
        {"deactivated", [](TestRuntime&, Host* h) { h->gameObject()->SetActive(false); }},
        {"destroyed", [](TestRuntime& t, Host* h) { t->Destroy(h->gameObject()); }},
        {"StopAllSequences", [](TestRuntime&, Host* h) { h->StopAllSequences(); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Host* h = t->CreateObject(c.what)->AddComponent<Host>();
        std::vector<double> stamps;
        h->StartSequence(Stamp(t.rt(), stamps, 0.1));
        c.stop(t, h);
        // 30 frames are 0.5 seconds, well past the 0.1 second wait, so a sequence still alive
        // would have added its second stamp.
        t.Frames(30);
        EXPECT_EQ(stamps.size(), 1u);
    }
    EXPECT_EQ(t->sequences.Running(), 0u);
}

TEST_F(Sequences, RefusedOnInactiveObject) {
    engine::LogCapture log;
    host->gameObject()->SetActive(false);
    EXPECT_FALSE(host->StartSequence(Stamp(t.rt(), at, 0.1)));
    // Calling Stamp only makes the sequence object. Its body starts in StartSequence, so a refused
    // one leaves not even a first stamp.
    EXPECT_TRUE(at.empty());
    EXPECT_TRUE(log.Contains("Cannot start a sequence on inactive object host"));
}

TEST_F(Sequences, BelongToTheComponentTheyWereStartedOn) {
    Host* other = t->CreateObject("other")->AddComponent<Host>();
    other->StartSequence(Stamp(t.rt(), at, 0.1));
    t->Destroy(host->gameObject());
    t.Frames(10);
    EXPECT_EQ(at.size(), 2u);
}

namespace {
// Throws after a wait, so the exception comes up while a frame resumes the sequence and not inside
// StartSequence.
Sequence Fails(std::vector<double>& at) {
    co_await Wait(0.1);
    at.push_back(1);
    throw std::runtime_error("the door is gone");
}
Sequence CallsFailing(std::vector<double>& at) {
    co_await Fails(at);
    // Reached only if the exception failed to pass through the co_await above.
    at.push_back(2);
}
}  // namespace

TEST_F(Sequences, AFailureInsideANestedSequenceEndsTheWholeSequenceWithAMessage) {
    engine::LogCapture log;
    host->StartSequence(CallsFailing(at));
    t.Frames(10);
    EXPECT_EQ(at, (std::vector<double>{1})) << "the caller does not go on as if nothing happened";
    EXPECT_TRUE(log.Contains("Sequence failed: the door is gone")) << ::testing::PrintToString(log.Texts());
    EXPECT_EQ(t->sequences.Running(), 0u);
}

namespace {
// Starts its sequence from Update, as level scripts and states do.
class StartsInUpdate : public engine::Component {
public:
    double wait = 0;
    std::vector<int64_t> frames;
    void Update() override {
        // Update comes every frame, so the flag keeps it to one sequence and two entries.
        if (started_) return;
        started_ = true;
        StartSequence(Run());
    }

private:
    Sequence Run() {
        frames.push_back(engine::GameTime().frameCount);
        co_await Wait(wait);
        frames.push_back(engine::GameTime().frameCount);
    }
    bool started_ = false;
};
}  // namespace

TEST_F(Sequences, AWaitStartedInUpdateNeverEndsInTheFrameItBegan) {
    // Each wait is shorter than a frame of 1/60 second. Measured by time alone, it could count as
    // over in the very frame it began.
    for (double wait : {0.0, 1e-9, 1.0 / 120}) {
        SCOPED_TRACE(wait);
        auto* c = t->CreateObject("starter")->AddComponent<StartsInUpdate>();
        // Set before the first frame runs, since Update hands it to the sequence then.
        c->wait = wait;
        t.Frames(3);
        ASSERT_EQ(c->frames.size(), 2u);
        EXPECT_EQ(c->frames[1], c->frames[0] + 1) << "resumed in the sequence pass of the frame that started it";
    }
}
