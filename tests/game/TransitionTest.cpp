/*
 * Measures how long the fades of TransitionController take in game time, by awaiting them in a
 * sequence that notes when they finish. Each case gets a fresh runtime, so no fade starts from the
 * state the last one left.
 */
#include "tests/game/GameFixture.h"

#include "game/core/TransitionController.h"

namespace {
class Runner : public engine::Component {};

// Writes through references into the caller's variables after the wait, so those must outlive the
// sequence.
engine::Sequence Timed(engine::Sequence inner, double& endedAt, std::vector<float>& speeds, engine::Animator* a) {
    speeds.push_back(a->speed);
    co_await inner;
    endedAt = engine::Rt().time.time;
}
}  // namespace

TEST_F(GameFixture, FadesWaitTheAnimationTimeWhateverTheSpeed) {
    struct Case {
        const char* what;
        bool out;
        float a, b;
        double expected;
        const char* state;
    };
    // The first two cases differ only in speed and must take equally long, one second plus a
    // frame. FadeOut plays the state called "FadeIn", and the other way round.
    std::vector<Case> cases = {
        {"FadeOut(0, 1)", true, 0, 1, 1.0 + 1.0 / 60, "FadeIn"},
        {"FadeOut(0, 2)", true, 0, 2, 1.0 + 1.0 / 60, "FadeIn"},
        {"FadeIn(0.5, 2)", false, 0.5f, 2, 3.5, "FadeOut"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        t = std::make_unique<TestRuntime>(Assets());
        ASSERT_NO_FATAL_FAILURE(Start("Boot"));
        TransitionController& tc = *TransitionController::instance;
        engine::Animator* anim = tc.animator.get();
        auto* runner = (*t)->CreateObject("runner")->AddComponent<Runner>();
        double began = (*t)->time.time, ended = -1;
        std::vector<float> speeds;
        runner->StartSequence(Timed(c.out ? tc.FadeOut(c.a, c.b) : tc.FadeIn(c.a, c.b), ended, speeds, anim));
        t->Seconds(c.a);
        t->Frames(2);
        EXPECT_EQ(anim->currentState(), c.state);
        if (c.out) {
            EXPECT_FLOAT_EQ(anim->speed, c.b) << "the cover plays at the asked speed";
        }
        t->Seconds(4);
        EXPECT_NEAR(ended - began, c.expected, 1e-6);
        EXPECT_FLOAT_EQ(anim->speed, 1);
    }
}
