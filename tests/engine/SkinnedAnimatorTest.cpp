/*
 * Plays animator states on a generated body and measures where its joints end up. SetUp builds a
 * model from a recipe, writes a controller and a template beside it, starts a runtime on that
 * folder and makes one instance. A test then plays a state, lets time pass and compares arm tips,
 * the lid's scale or a follower's position with values worked out by hand. A second fixture swaps
 * the controller for one with fades and keeps everything else.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/render/JointFollower.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Assets.h"
#include "tests/engine/TestRuntime.h"
#include "tests/tools/ModelRecipes.h"

namespace {

// A runtime over a folder holding the waving body as models/waver.gltf and a controller for it.
class SkinnedAnimator : public ::testing::Test {
protected:
    // Declared before the runtime, and filled before the runtime is made in SetUp.
    std::filesystem::path dir = TestRuntime::MakeTempDir();
    std::unique_ptr<TestRuntime> t;
    engine::Animator* animator = nullptr;
    engine::SkinnedMeshRenderer* body = nullptr;

    void SetUp() override {
        std::filesystem::create_directories(dir / "models");
        std::filesystem::create_directories(dir / "animators");
        std::filesystem::create_directories(dir / "templates");
        std::ofstream(dir / "waver.json") << kWaverRecipe;
        std::string messages;
        // The model has to exist before the template is instantiated, since the renderer names it.
        // A result of 0 means the generator succeeded; otherwise its messages explain the failure.
        ASSERT_EQ(RunModelgen(dir / "waver.json", dir / "models/waver.gltf", messages), 0) << messages;
        std::ofstream(dir / "animators/Waver.json") << Controller();
        // The follower's renderer "." is the template's root, which carries the mesh, because
        // template paths start there. Its offset of half a unit down the arm is the point Tip
        // measures, so Grip should sit at the end of the left arm.
        std::ofstream(dir / "templates/Waver.json") << R"({"name": "Waver", "position": [5, 0, 0], "components": [
            {"type": "Animator", "controller": "Waver"}, {"type": "SkinnedMeshRenderer", "model": "waver"}],
            "children": [{"name": "Grip", "components": [
              {"type": "JointFollower", "renderer": ".", "joint": "Arm.L", "offset": [0, -0.5, 0]}]}]})";
        t = std::make_unique<TestRuntime>(dir);
        std::string error;
        auto tmpl = t->rt().assets().Get<engine::TemplateAsset>("Waver", error);
        ASSERT_TRUE(tmpl) << error;
        engine::GameObject* waver = t->rt().Instantiate(*tmpl, glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
        ASSERT_NE(waver, nullptr);
        animator = waver->GetComponent<engine::Animator>();
        body = waver->GetComponent<engine::SkinnedMeshRenderer>();
    }
    // Called from SetUp and not from a constructor, so a derived fixture's override is the one
    // that gets written.
    virtual const char* Controller() const {
        return R"({"states": [
            {"name": "Idle", "length": 0}, {"name": "Wave", "length": 1, "loop": true},
            {"name": "Blink", "length": 2, "layer": 1, "loop": true}]})";
    }
    void TearDown() override {
        // The runtime goes first, so that it is not left working on a folder that has been
        // deleted.
        t.reset();
        std::filesystem::remove_all(dir);
    }
    // Where the end of an arm is now, in the body's frame.
    glm::vec3 Tip(const char* arm) { return glm::vec3(body->JointMatrix(arm) * glm::vec4(0, -0.5f, 0, 1)); }
    // How far the left arm has swung out from hanging down, in degrees.
    float LeftArmDegrees() {
        // The shoulder is at (-0.2, 1.3) and the arm is 0.5 long. Hanging, the tip is at (-0.2,
        // 0.8), which gives atan2(0, 0.5), or 0 degrees; straight out it is at (-0.7, 1.3), which
        // gives atan2(0.5, 0), or 90.
        glm::vec3 tip = Tip("Arm.L");
        return glm::degrees(std::atan2(-0.2f - tip.x, 1.3f - tip.y));
    }
};

// The same body with fades: 0.2 s by default, slower from the wave to a rest, none into the wave.
class FadingAnimator : public SkinnedAnimator {
protected:
    const char* Controller() const override {
        return R"({"blend": 0.2,
            "transitions": [{"from": "Wave", "to": "Rest", "blend": 0.4}, {"to": "Wave", "blend": 0}],
            "states": [
            {"name": "Idle", "length": 0}, {"name": "Wave", "length": 1, "loop": true}, {"name": "Rest", "length": 0.5},
            {"name": "Blink", "length": 2, "layer": 1, "loop": true}]})";
    }
};

}  // namespace

// The wave lifts the arms to 90 degrees in half a second and holds them there. It lasts one second
// and loops, so 1.25 seconds shows the same pose as 0.25.
TEST_F(SkinnedAnimator, AStatePosesTheClipOfItsNameAtItsTime) {
    const struct {
        double seconds;
        float degrees;  // how far the left arm has swung out from hanging down
    } cases[] = {{0, 0}, {0.25, 45}, {0.5, 90}, {0.75, 90}, {1.25, 45}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Playing the state that is already current starts it again from zero, so the times of the
        // cases do not add up.
        animator->Play("Wave");
        t->Seconds(c.seconds);
        float a = glm::radians(c.degrees);
        glm::vec3 left = Tip("Arm.L"), right = Tip("Arm.R");
        // At 45 degrees the sine and cosine are both about 0.707, which puts the left tip near
        // (-0.554, 0.946).
        EXPECT_NEAR(left.x, -0.2f - 0.5f * std::sin(a), 1e-3f);
        EXPECT_NEAR(left.y, 1.3f - 0.5f * std::cos(a), 1e-3f);
        EXPECT_NEAR(right.x, 0.2f + 0.5f * std::sin(a), 1e-3f) << "the mirrored track swings the other arm outwards too";
    }
}

TEST_F(SkinnedAnimator, AStateWithoutAClipLeavesTheRestPoseAndALaterLayerAddsItsOwnChannels) {
    // The second column of the matrix is the joint's Y axis, and its length is the scale along it,
    // whatever way the joint is turned.
    auto lid = [&] { return glm::length(glm::vec3(body->JointMatrix("Lid")[1])); };
    animator->Play("Wave");
    // Brings the arms straight out first, so that hanging arms afterwards show the pose was given
    // up and not merely never set.
    t->Seconds(0.5);
    animator->Play("Idle");
    t->Frames(1);
    EXPECT_NEAR(Tip("Arm.L").x, -0.2f, 1e-4f) << "no clip called Idle: the arms hang at rest";

    animator->Play("Wave");
    // Blink sits on layer 1 and Wave on layer 0, so playing one does not replace the other.
    animator->Play("Blink");
    EXPECT_NEAR(lid(), 0.1f, 1e-3f) << "the blink starts almost shut";
    t->Seconds(1.0);
    EXPECT_NEAR(lid(), 1.0f, 1e-3f);
    EXPECT_NEAR(Tip("Arm.L").y, 1.3f, 1e-3f) << "the blink on its layer leaves the wave on its own";
}

TEST_F(SkinnedAnimator, AFollowerRidesTheJointInTheWorld) {
    animator->Play("Wave");
    t->Seconds(0.5);
    glm::vec3 grip = t->rt().Find("Waver/Grip")->transform()->position();
    // The body stands at x = 5 and the raised arm's tip is 0.7 to its left, at shoulder height
    // 1.3.
    EXPECT_NEAR(grip.x, 5 - 0.7f, 2e-2f);
    EXPECT_NEAR(grip.y, 1.3f, 2e-2f);
}

TEST_F(SkinnedAnimator, AMissingModelIsReportedWithItsName) {
    // Written while the runtime is already running: a template is read when it is first asked for.
    std::ofstream(dir / "templates/Ghost.json") << R"({"name": "Ghost", "components": [
        {"type": "SkinnedMeshRenderer", "model": "nobody"}]})";
    std::string error;
    auto ghost = t->rt().assets().Get<engine::TemplateAsset>("Ghost", error);
    ASSERT_TRUE(ghost) << error;
    engine::LogCapture log;
    // The template itself loads without trouble. The missing model comes to light only when an
    // instance is made, and then no instance is returned.
    EXPECT_EQ(t->rt().Instantiate(*ghost, glm::vec3(0), glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(log.Contains("no model \"nobody\"")) << ::testing::PrintToString(log.Texts());
}

TEST_F(FadingAnimator, ANewStateTakesOverThePoseOverItsBlendWhileItsOwnTimeRunsFromItsStart) {
    // The old pose gives way evenly over the fade. With the default 0.2 seconds, 0.1 is half way,
    // so 90 degrees become 45; from Wave to Rest it takes 0.4 seconds, so after 0.1 three quarters
    // are left, 67.5 degrees.
    const struct {
        const char* to;
        double seconds;
        float degrees;  // the arm swung out fully (90) when the wave gave way
    } cases[] = {
        {"Idle", 0, 90},   {"Idle", 0.1, 45},  {"Idle", 0.2, 0},   {"Idle", 0.5, 0},     // the default fade
        {"Rest", 0.1, 67.5}, {"Rest", 0.2, 45}, {"Rest", 0.4, 0},  {"Rest", 0.6, 0},      // its transition's
        {"Wave", 0, 0},    {"Wave", 0.25, 45},                                           // none: the wave restarts at once
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.to) + " after " + std::to_string(c.seconds) + " s");
        // The transition into Wave has a blend of 0, so each case starts from a clean wave
        // whatever the one before left behind.
        animator->Play("Wave");
        t->Seconds(0.75);
        ASSERT_NEAR(LeftArmDegrees(), 90, 0.5f);
        animator->Play(c.to);
        t->Seconds(c.seconds);
        EXPECT_NEAR(LeftArmDegrees(), c.degrees, 0.5f);
        EXPECT_EQ(animator->currentState(), c.to) << "the new state is current from the moment it plays";
        float length = animator->currentStateLength();
        // Idle has length 0, and fmod with 0 would give no number, so its time is taken as 0.
        float expectedTime = length == 0 ? 0 : std::fmod(static_cast<float>(c.seconds), length);
        // Rest does not loop, so its time stops at its length: after 0.6 seconds it reads 0.5,
        // where the remainder would be 0.1.
        if (std::string(c.to) == "Rest") expectedTime = std::min(static_cast<float>(c.seconds), length);
        EXPECT_NEAR(animator->currentStateTime(), expectedTime, 1e-3f) << "a fade neither delays nor stretches the state";
    }
}

TEST_F(FadingAnimator, AFadeLeavesTheOtherLayersAloneAndAStateThatEndsDuringItsFadeStillEndsOnTime) {
    auto lid = [&] { return glm::length(glm::vec3(body->JointMatrix("Lid")[1])); };
    animator->Play("Blink");
    animator->Play("Wave");
    t->Seconds(0.75);
    animator->Play("Rest");
    // Together with the 0.75 before, the blink is now one second in, where the lid is fully open.
    // The fade to Rest is still under way at this point.
    t->Seconds(0.25);
    EXPECT_NEAR(lid(), 1.0f, 1e-3f) << "the blink went on, one second in";
    EXPECT_EQ(animator->currentState(1), "Blink");
    t->Seconds(0.25);
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1) << "Rest lasts its 0.5 s, though its fade was 0.4 s and began with it";
    EXPECT_NEAR(LeftArmDegrees(), 0, 0.5f);
}
