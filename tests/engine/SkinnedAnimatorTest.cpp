#include <gtest/gtest.h>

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
        ASSERT_EQ(RunModelgen(dir / "waver.json", dir / "models/waver.gltf", messages), 0) << messages;
        std::ofstream(dir / "animators/Waver.json") << R"({"states": [
            {"name": "Idle", "length": 0}, {"name": "Wave", "length": 1, "loop": true},
            {"name": "Blink", "length": 2, "layer": 1, "loop": true}]})";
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
    void TearDown() override {
        t.reset();
        std::filesystem::remove_all(dir);
    }
    // Where the end of an arm is now, in the body's frame.
    glm::vec3 Tip(const char* arm) { return glm::vec3(body->JointMatrix(arm) * glm::vec4(0, -0.5f, 0, 1)); }
};

}  // namespace

TEST_F(SkinnedAnimator, AStatePosesTheClipOfItsNameAtItsTime) {
    const struct {
        double seconds;
        float degrees;  // how far the left arm has swung out from hanging down
    } cases[] = {{0, 0}, {0.25, 45}, {0.5, 90}, {0.75, 90}, {1.25, 45}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        animator->Play("Wave");
        t->Seconds(c.seconds);
        float a = glm::radians(c.degrees);
        glm::vec3 left = Tip("Arm.L"), right = Tip("Arm.R");
        EXPECT_NEAR(left.x, -0.2f - 0.5f * std::sin(a), 1e-3f);
        EXPECT_NEAR(left.y, 1.3f - 0.5f * std::cos(a), 1e-3f);
        EXPECT_NEAR(right.x, 0.2f + 0.5f * std::sin(a), 1e-3f) << "the mirrored track swings the other arm outwards too";
    }
}

TEST_F(SkinnedAnimator, AStateWithoutAClipLeavesTheRestPoseAndALaterLayerAddsItsOwnChannels) {
    auto lid = [&] { return glm::length(glm::vec3(body->JointMatrix("Lid")[1])); };
    animator->Play("Wave");
    t->Seconds(0.5);
    animator->Play("Idle");
    t->Frames(1);
    EXPECT_NEAR(Tip("Arm.L").x, -0.2f, 1e-4f) << "no clip called Idle: the arms hang at rest";

    animator->Play("Wave");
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
    EXPECT_NEAR(grip.x, 5 - 0.7f, 2e-2f);
    EXPECT_NEAR(grip.y, 1.3f, 2e-2f);
}

TEST_F(SkinnedAnimator, AMissingModelIsReportedWithItsName) {
    std::ofstream(dir / "templates/Ghost.json") << R"({"name": "Ghost", "components": [
        {"type": "SkinnedMeshRenderer", "model": "nobody"}]})";
    std::string error;
    auto ghost = t->rt().assets().Get<engine::TemplateAsset>("Ghost", error);
    ASSERT_TRUE(ghost) << error;
    engine::LogCapture log;
    EXPECT_EQ(t->rt().Instantiate(*ghost, glm::vec3(0), glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(log.Contains("no model \"nobody\"")) << ::testing::PrintToString(log.Texts());
}
