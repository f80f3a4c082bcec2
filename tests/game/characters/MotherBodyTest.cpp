/*
 * Checks what the mother's body does as her state changes: the rise and scream of a seizure,
 * holding an object, and walking to a target. States are set directly on her state machine, and
 * the results are read from her transform, the animator, the audio sources and the captured log.
 * The seizure is run at two frame rates, then with very long frames and with time stopped. The
 * walking tests set a destination on the path controller, which reports arrival through an event
 * that both the mother and the test can hear.
 */
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavMeshAgent.h"
#include "tests/game/characters/CharacterFixture.h"

namespace {

using Key = MotherFSMStateType;

class MotherSeizure : public CharacterFpsFixture {
protected:
    engine::AudioSource& scream() { return *t->Must("Mother/Sfx/Scream")->GetComponent<engine::AudioSource>(); }
    engine::Animator& body() { return *t->Must("Mother/Body/Model")->GetComponent<engine::Animator>(); }
};

TEST_P(MotherSeizure, SheRisesOneUnitInThreeSecondsThenScreamsForSix) {
    const glm::vec3 start = mother->transform()->position();
    mother->fsm->SetCurrentState(Key::SEIZURE);
    EXPECT_EQ(mother->interactableHandler->GetInteractionPrompt().Prompt(), "");
    int screamFrom = -1, screamTo = -1;
    for (int frame = 1; frame <= FramesFor(10); ++frame) {
        t->Frames(1);
        glm::vec3 p = mother->transform()->position();
        EXPECT_NEAR(p.x, start.x, 1e-5);
        EXPECT_NEAR(p.z, start.z, 1e-5);
        EXPECT_LE(p.y, start.y + 1) << "never above the target, frame " << frame;
        // The frame at three seconds itself is left out, because the rise may finish one frame to
        // either side of it.
        if (frame < FramesFor(3)) {
            // The height grows in proportion to the frame count: at 30 frames per second, frame 45
            // is 45 / 90, half a unit up.
            EXPECT_NEAR(p.y, start.y + frame / (3.0 * fps), 1e-4) << "a straight rise, frame " << frame;
            EXPECT_NE(body().currentState(), "SeizureStanding");
        }
        if (screamFrom < 0 && scream().isPlaying()) {
            screamFrom = frame;
            // The scream and the standing pose may begin only once the full unit has been reached.
            EXPECT_FLOAT_EQ(p.y, start.y + 1);
            EXPECT_EQ(body().currentState(), "SeizureStanding");
        }
        if (screamFrom > 0 && screamTo < 0 && !scream().isPlaying()) screamTo = frame;
    }
    EXPECT_NEAR(screamFrom, FramesFor(3), 1);
    // The length is counted from the frame the scream was first heard, so the one-frame tolerance
    // on its start does not affect it.
    EXPECT_EQ(screamTo - screamFrom, FramesFor(6));
    EXPECT_EQ(log.Count("Raising completed"), 1);
}

INSTANTIATE_TEST_SUITE_P(At30And60Fps, MotherSeizure, ::testing::Values(30, 60));

class MotherBody : public CharacterFixture {
protected:
    void SetUp() override { Load(); }
};

TEST_F(MotherBody, ALongFrameEndsTheRiseOnTheTargetExactly) {
    const float y = mother->transform()->position().y;
    mother->fsm->SetCurrentState(Key::SEIZURE);
    // Each frame places her by the time that had passed before it, then counts the frame.
    for (float placed : {1.0f / 60, 1.0f / 60 + 1.4f, 1.0f / 60 + 2.8f}) {
        // The heights expected after these three steps are about 0.006, 0.472 and 0.939 units, a
        // third of the seconds counted before each step.
        rt().Step(1.4);
        EXPECT_NEAR(mother->transform()->position().y, y + placed / 3, 1e-4);
    }
    // About 4.2 seconds have been counted by now, which would put her 1.4 units up if the rise
    // were not held at its target.
    rt().Step(1.4);
    EXPECT_FLOAT_EQ(mother->transform()->position().y, y + 1);
    // One more long frame must neither lift her further nor log the completion again.
    rt().Step(1.4);
    EXPECT_FLOAT_EQ(mother->transform()->position().y, y + 1);
    EXPECT_EQ(log.Count("Raising completed"), 1);
}

TEST_F(MotherBody, ThePauseHoldsTheRiseStill) {
    mother->fsm->SetCurrentState(Key::SEIZURE);
    t->Seconds(1);
    rt().time.timeScale = 0;
    // A frame places her by the time counted before it, so one frame has to run after the pause
    // begins. Read any earlier, y would lack the last bit of the rise and the comparison would
    // fail.
    t->Frames(1);
    const float y = mother->transform()->position().y;
    t->Seconds(5);
    EXPECT_FLOAT_EQ(mother->transform()->position().y, y);
    EXPECT_FALSE(log.Contains("Raising completed"));
}

TEST_F(MotherBody, TheHandHoldsOneThingAtItsOriginAndDestroysItOnce) {
    engine::GameObject* bowl = Spawn("CompletedNatureBowl", {1, 2, 3});
    // The handle tests false once the object is destroyed, whereas the raw pointer could not be
    // checked after that.
    engine::Handle<engine::GameObject> held(bowl);
    mother->objectHolder->HoldObject(bowl);
    EXPECT_TRUE(log.Contains("Mother is holding CompletedNatureBowl"));
    engine::Transform* hand = t->Must("Mother/Body/Hand")->transform();
    EXPECT_EQ(bowl->transform()->parent(), hand);
    // The bowl was spawned at (1, 2, 3), so it has to be moved to the hand as well as parented to
    // it.
    EXPECT_NEAR(glm::distance(bowl->transform()->position(), hand->position()), 0, 1e-5);
    mother->objectHolder->DestroyHeldObject();
    // This second call comes in the same frame as the first, before any frame has run, and must do
    // no harm.
    mother->objectHolder->DestroyHeldObject();
    t->Frames(1);
    EXPECT_FALSE(held);
    mother->objectHolder->DestroyHeldObject();  // gone already: nothing to do
}

TEST_F(MotherBody, SheWalksToTheChairSitsAndTheScriptHearsAfterHer) {
    const glm::vec3 chair(-4, 0, -5);
    std::vector<std::string> order;
    MotherPathController& path = *mother->pathController;
    engine::NavMeshAgent& agent = *path.Agent();
    // The agent is off until a destination is given; setting one switches it on.
    EXPECT_FALSE(agent.enabled());
    path.SetDestination(chair);
    mother->fsm->SetCurrentState(Key::WALK_TO_CHAIR);
    EXPECT_EQ(t->Must("Mother/Body/Model")->GetComponent<engine::Animator>()->currentState(), "Walking");
    // The handler looks in the log to learn whether the mother has already dealt with the arrival.
    // It is subscribed after she enters the walking state, and it has to run after her own
    // handling.
    path.OnTargetReachedEvent.Subscribe([&] {
        order.push_back(log.Contains("Mother reached chair") ? "script after the mother" : "script first");
        // Arrival is reported again on each frame while the agent is on, so it is switched off
        // here to keep the count at one.
        agent.setEnabled(false);
        mother->fsm->SetCurrentState(Key::SITTING);
    });
    int frames = 0;
    while (order.empty() && frames++ < FramesFor(20)) t->Frames(1);
    ASSERT_EQ(order, std::vector<std::string>{"script after the mother"});
    EXPECT_LE(glm::distance(mother->transform()->position(), chair), MotherAIPath::reachedThreshold + 0.05f);
    EXPECT_EQ(log.Count("Target Reached"), 1);
    t->Seconds(1);
    EXPECT_EQ(log.Count("Target Reached"), 1) << "a disabled agent reports nothing";
    EXPECT_EQ(log.Count("Mother reached chair"), 1);
}

TEST_F(MotherBody, ArrivalIsReportedEveryFrameUntilMovementIsDisabled) {
    MotherPathController& path = *mother->pathController;
    int reports = 0;
    path.OnTargetReachedEvent.Subscribe([&] { ++reports; });
    // The target is only 0.2 units to her side, so she counts as arrived without having to walk
    // there.
    path.SetDestination(mother->transform()->position() + glm::vec3(-0.2f, 0, 0));
    t->Frames(1);  // the path is searched first
    // Whatever the search frame reported is dropped, so exactly one report per frame can be
    // expected from here.
    reports = 0;
    log.Clear();
    t->Frames(5);
    EXPECT_EQ(reports, 5);
    EXPECT_EQ(log.Count("Target Reached"), 5);
    path.DisableMovement();
    // This leaves isStopped false but the agent off, so no reports come until a new destination
    // switches it on again.
    path.EnableMovement();
    EXPECT_FALSE(path.Agent()->enabled()) << "enabling movement does not switch the agent back on";
    EXPECT_FALSE(path.Agent()->isStopped);
    t->Frames(5);
    EXPECT_EQ(reports, 5);
    path.SetDestination(mother->transform()->position());
    EXPECT_TRUE(path.Agent()->enabled());
    t->Frames(2);
    EXPECT_GT(reports, 5);
}

}  // namespace
