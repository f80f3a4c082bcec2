/*
 * Drives the player's walking, running, falling and camera pitch in a loaded test scene and checks
 * speeds, positions and angles after set spans of game time. The fixture loads the scene at the
 * frame rate given as the test parameter and taps the player into the movement state, so each
 * parameterised test starts there. A test then feeds axes, keys or touch buttons, advances the
 * runtime and reads the outcome from movement() and the transforms. Input stays as set until
 * changed, so a test puts an axis back to 0 when it needs the player still.
 */
#include <functional>

#include "tests/game/PlayerFixture.h"
#include "tests/game/StateChecks.h"

// Values up to 1 in size pass unchanged and just the excess is halved, with the sign kept: 3
// becomes 1 + 2/2 = 2, and -1.5 becomes -(1 + 0.5/2) = -1.25.
TEST(PlayerMovementMath, DampenedMovementHalvesTheWayBackToOne) {
    struct Case {
        float in, out;
    };
    for (auto c : std::vector<Case>{{3, 2}, {-1.5f, -1.25f}, {0.7f, 0.7f}, {1, 1}, {-1, -1}, {0, 0}})
        EXPECT_FLOAT_EQ(PlayerMovement::DampenedMovement(c.in), c.out) << c.in;
}

class Movement : public PlayerFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        Load(GetParam());
        Tap();  // idle until the first tap
        t->Frames(1);
        ASSERT_STATE(player, MOVEMENT);
        t->Must("Mom")->SetActive(false);  // room to walk
    }
    // Leaves out y, so the speed of falling does not count as walking speed.
    float HorizontalSpeed() {
        glm::vec3 v = movement().CurrentMovementVelocity();
        return glm::length(glm::vec2(v.x, v.z));
    }
};

TEST_P(Movement, AnyTiltWalksAtFullSpeedAndDiagonalsAreNoFaster) {
    struct Case {
        float h, v;
    };
    for (auto c : std::vector<Case>{{0, 1}, {1, 1}, {0.2f, 0}, {-0.5f, -0.5f}}) {
        SCOPED_TRACE(::testing::Message() << c.h << "," << c.v);
        rt().actions().SetAxis("Horizontal", c.h);
        rt().actions().SetAxis("Vertical", c.v);
        t->Seconds(1.5);
        EXPECT_NEAR(HorizontalSpeed(), movement().walkSpeed, 0.05);
        // Stop and go back to the origin, or the next case would begin with this one's motion and
        // distance: 1.5 s at speed 6 is about 9 units.
        rt().actions().SetAxis("Horizontal", 0);
        rt().actions().SetAxis("Vertical", 0);
        t->Seconds(1.5);
        player->transform()->setPosition({0, 0, 0});
    }
}

TEST_P(Movement, GroundedEachFrameRestartsTheFallAtGravityTimesFrameTime) {
    t->Seconds(0.5);
    // Standing on the floor must not pile up fall speed. One frame's worth is -1.3 at 10 frames
    // per second and about -0.09 at 144, while a fall that kept adding up would read about -6.5
    // after this half second.
    EXPECT_NEAR(movement().velocityY, -13.0f / fps, 1e-5);
    EXPECT_NEAR(player->transform()->position().y, 0, 0.1) << "stays on the floor";
}

TEST_P(Movement, SpeedSettlesAtWalkSpeedOrBuildsUpToRunSpeedWhileTheRunKeyIsHeld) {
    rt().actions().SetAxis("Vertical", 1);
    t->Seconds(1);
    EXPECT_FLOAT_EQ(movement().movementSpeed, 6) << "no run key: it stays 6";
    movement().runKey = engine::KeyCode::LeftShift;
    rt().input().FeedKey(engine::KeyCode::LeftShift, true);
    t->Seconds(1);
    // Each update moves clamp(dt * 5) of the way from the current speed to 10.
    float dt = 1.0f / fps, expected = 6;
    // Repeats the step frame by frame because the result depends on the frame rate: at 10 the gap
    // of 4 halves ten times and leaves 9.996, at 60 the speed reaches about 9.978, a difference
    // well beyond the tolerance.
    for (int i = 0; i < fps; ++i) expected += (10 - expected) * std::clamp(dt * 5, 0.0f, 1.0f);
    EXPECT_NEAR(movement().movementSpeed, expected, 1e-3);
}

TEST_P(Movement, TheRunKeyAndThePhonesRunButtonEachRunWhileHeldAndWalkOnceLetGo) {
    movement().runKey = engine::KeyCode::LeftShift;
    movement().runTouchButton = "Run";
    struct Way {
        const char* name;
        std::function<void(bool)> hold;
    };
    for (const Way& way : {Way{"run key", [&](bool down) { rt().input().FeedKey(engine::KeyCode::LeftShift, down); }},
                           Way{"run button", [&](bool down) { rt().actions().SetTouchButton("Run", down); }}}) {
        SCOPED_TRACE(way.name);
        rt().actions().SetAxis("Vertical", 1);
        way.hold(true);
        // Two seconds shrink the gap of 4 to the run speed below 0.001 at each tested rate, well
        // inside the 0.01 allowed.
        t->Seconds(2);
        EXPECT_NEAR(movement().movementSpeed, movement().runSpeed, 0.01);
        EXPECT_NEAR(HorizontalSpeed(), movement().runSpeed, 0.05);
        way.hold(false);
        t->Seconds(2);
        EXPECT_NEAR(movement().movementSpeed, movement().walkSpeed, 0.01);
        rt().actions().SetAxis("Vertical", 0);
        t->Seconds(1);
        player->transform()->setPosition({0, 0, 0});
    }
}

// A conversation or a seat can interrupt a walk; the next walk must not carry the old one on.
TEST_P(Movement, LeavingTheMovementStateForgetsTheWalkSoTheNextOneStartsFromStanding) {
    rt().actions().SetAxis("Vertical", 1);
    t->Seconds(1);
    // The state changes while the axis is still held, so the walk is cut off at full speed.
    // Velocity kept across the change would show as a glide after the next tap.
    player->fsm.SetCurrentState(PlayerStates::PlayerFSMStateType::IDLE);
    rt().actions().SetAxis("Vertical", 0);
    t->Frames(1);
    Tap();
    t->Frames(1);
    ASSERT_EQ(player->CurrentStateName(), "MovementPlayerState");
    glm::vec3 before = player->transform()->position();
    t->Seconds(1);
    glm::vec3 after = player->transform()->position();
    EXPECT_LT(glm::length(glm::vec2(after.x - before.x, after.z - before.z)), 1e-3f);
}

TEST_P(Movement, PitchClampsAndLookOffStillStoresIt) {
    rt().actions().SetAxis("RotateVertical", 5);  // looking up lowers the pitch
    t->Seconds(2);
    EXPECT_FLOAT_EQ(movement().cameraPitch, -90);
    // The Euler angle reads back in the 0 to 360 range, so a pitch of -90 appears as 270.
    EXPECT_NEAR(player->playerCamera->transform()->localEulerAngles().x, 270, 0.01);
    rt().actions().SetAxis("RotateVertical", -5);
    t->Seconds(2);
    EXPECT_FLOAT_EQ(movement().cameraPitch, 90);
    rt().actions().SetAxis("RotateVertical", 0);
    t->Seconds(0.5);

    player->SetMouseLook(false);
    rt().actions().SetAxis("RotateVertical", 1);
    t->Seconds(0.5);
    rt().actions().SetAxis("RotateVertical", 0);
    t->Seconds(0.5);  // the smoothed look settles
    float stored = movement().cameraPitch;
    EXPECT_LT(stored, 90);
    EXPECT_NEAR(player->playerCamera->transform()->localEulerAngles().x, 90, 0.01) << "the camera did not move";
    player->SetMouseLook(true);
    t->Frames(1);
    EXPECT_NEAR(movement().cameraPitch, stored, 0.5) << "the camera jumps to the stored pitch";
    // Unlike SetMouseLook(true), which keeps the stored pitch, this sets it to 0.
    player->EnableMouseLook();
    EXPECT_FLOAT_EQ(movement().cameraPitch, 0) << "levels it";
}

TEST_P(Movement, ResettingTheCameraHoldsEasesAndLandsExactly) {
    engine::Transform* cam = player->playerCamera->transform();
    cam->setLocalPosition({0.5f, 2, -1});
    cam->setLocalEulerAngles({30, 40, 0});
    player->StartSequence(movement().ResetCameraPosition());
    t->Seconds(0.2);
    EXPECT_EQ(cam->localPosition(), glm::vec3(0.5f, 2, -1)) << "still for 0.3 s";
    // Now 0.8 s in, past the hold, the height must lie strictly between the start at 2 and the
    // rest height of 1.2, which rules out a jump.
    t->Seconds(0.6);
    glm::vec3 mid = cam->localPosition();
    EXPECT_GT(mid.y, 1.2f);
    EXPECT_LT(mid.y, 2.0f);
    t->Seconds(1);
    // Compared exactly, so an ease that merely comes close to the rest pose fails.
    EXPECT_EQ(cam->localPosition(), glm::vec3(0, 1.2f, 0));
    EXPECT_EQ(cam->localRotation(), glm::quat(1, 0, 0, 0));
}

// Each TEST_P above runs once per rate, so behaviour that holds at one frame length but not
// another shows up.
INSTANTIATE_TEST_SUITE_P(FrameRates, Movement, ::testing::Values(10, 30, 60, 144));
