/*
 * Runs the clown's forward dash in a loaded scene and checks its path, speed, honk and
 * disappearance, frame by frame at two frame rates and then across a pause and a restart. The
 * clown begins inactive, so it is activated before its sequence is started. Distances are measured
 * from the scene's ScareStart object, to which the dash first moves the clown.
 */
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "game/characters/Clown.h"
#include "tests/game/characters/CharacterFixture.h"

namespace {

class ScareClown : public CharacterFpsFixture {
protected:
    // Hidden at first, where Find does not look.
    ::Clown& figure() { return *rt().FindObjectOfType<::Clown>(true); }
    engine::GameObject& object() { return *figure().gameObject(); }
    engine::AudioSource& horn() { return *object().transform()->Find("Horn")->gameObject()->GetComponent<engine::AudioSource>(); }
    glm::vec3 start() { return t->Must("Doorway/ScareStart")->transform()->position(); }
    void Run() {
        object().SetActive(true);
        figure().StartSequence(figure().StartGoofyRunForward());
    }
};

TEST_P(ScareClown, DashesSixteenUnitsAheadHonkingAndVanishes) {
    Run();
    // The dash covers 8 units a second, so a stride is about 0.267 units at 30 frames per second
    // and 0.133 at 60, and 16 units take two seconds.
    const float step = 8.0f / fps;
    EXPECT_NEAR(glm::distance(object().transform()->position(), start()), step, 1e-4)
        << "the first stride is in the frame of the jump to the start";
    EXPECT_EQ(object().transform()->Find("Body")->gameObject()->GetComponent<engine::Animator>()->currentState(), "Goofy_Run");
    int honk = -1;
    // The three-second limit ends the loop if the clown stays active, and the check after it then
    // fails.
    for (int frame = 1; object().activeSelf() && frame <= FramesFor(3); ++frame) {
        t->Frames(1);
        if (honk < 0 && horn().isPlaying()) {
            honk = frame;
            EXPECT_TRUE(object().activeSelf()) << "still running when the horn sounds";
        }
        if (object().activeSelf()) {
            glm::vec3 p = object().transform()->position();
            EXPECT_NEAR(p.x, start().x, 1e-4);
            // Starting the sequence already took one stride, so frame n shows n + 1 of them: at 30
            // frames per second, frame 1 is 0.533 units out.
            EXPECT_NEAR(start().z - p.z, step * (frame + 1), 1e-3) << "straight along its facing, frame " << frame;
        }
    }
    EXPECT_EQ(honk, FramesFor(0.5));
    EXPECT_FALSE(object().activeSelf());
    // The run ends on a whole frame, so the final position may be up to one stride off 16.
    EXPECT_NEAR(start().z - object().transform()->position().z, 16, step + 1e-3);
}

INSTANTIATE_TEST_SUITE_P(At30And60Fps, ScareClown, ::testing::Values(30, 60));

class ScareClownAgain : public CharacterFixture {
protected:
    void SetUp() override { Load(); }
    ::Clown& figure() { return *rt().FindObjectOfType<::Clown>(true); }
};

TEST_F(ScareClownAgain, PausedItStandsStillAndEachRunStartsAtTheSpot) {
    engine::GameObject* go = figure().gameObject();
    go->SetActive(true);
    figure().Scare(static_cast<ClownScare>(7));
    EXPECT_EQ(go->transform()->position(), glm::vec3(0, 0, 20)) << "an unknown scare does nothing";
    figure().Scare(ClownScare::GOOFY_RUN_FORWARD);
    t->Seconds(1);
    const glm::vec3 at = go->transform()->position();
    // With time scale at zero the clown must neither move nor vanish, although five seconds of
    // frames are run.
    rt().time.timeScale = 0;
    t->Seconds(5);
    EXPECT_EQ(go->transform()->position(), at);
    EXPECT_TRUE(go->activeSelf());
    rt().time.timeScale = 1;
    // One second before the pause and 1.2 after it make 2.2, just past the two seconds a full dash
    // needs.
    t->Seconds(1.2);
    EXPECT_FALSE(go->activeSelf());
    go->SetActive(true);
    figure().StartSequence(figure().StartGoofyRunForward());
    // The margin leaves room for the immediate first stride. Without the jump back it would be
    // about 16 units away, where the first run ended.
    EXPECT_LT(glm::distance(go->transform()->position(), t->Must("Doorway/ScareStart")->transform()->position()), 0.2f);
}

}  // namespace
