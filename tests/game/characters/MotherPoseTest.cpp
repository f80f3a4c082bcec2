/*
 * Measures the mother as she is drawn in the real house scenes, using world positions of her
 * joints where other tests read only states and animation names. Each test loads a scene, lets her
 * settle, sets her state and then samples one second of frames. Single frames of an animation
 * vary, so some checks apply to each frame and others to the lowest, highest or nearest value over
 * that second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/Mother.h"
#include "tests/engine/TestRuntime.h"
#include "tests/game/PropBounds.h"

namespace {

using Key = MotherFSMStateType;

// The mother of the real house scenes, as she is drawn: where her joints are in the world.
class MotherPose : public ::testing::Test {
protected:
    static constexpr int kFps = 30;
    TestRuntime t{TestRuntime::GameAssets(), kFps};
    Mother* mother = nullptr;
    engine::SkinnedMeshRenderer* body = nullptr;

    // The assertions used here need a function that returns void, so the mother and her body are
    // handed on through fields.
    void Load(const char* scene, const char* model) {
        ASSERT_TRUE(t->scenes().LoadSceneNow(scene));
        mother = t->FindObjectOfType<Mother>();
        ASSERT_NE(mother, nullptr);
        body = t.Must(model)->GetComponent<engine::SkinnedMeshRenderer>();
        ASSERT_NE(body, nullptr);
    }
    glm::vec3 At(const char* joint, glm::vec3 offset = glm::vec3(0)) {
        // Read from right to left: the offset is in the joint's own space, the joint matrix takes
        // it into the body's space, and the body's transform takes it into the world. The final 1
        // makes it a point, so translations apply.
        return glm::vec3(body->transform()->localToWorldMatrix() * body->JointMatrix(joint) * glm::vec4(offset, 1));
    }
    // How far the head is tipped back from looking level, in degrees (down is negative).
    float HeadBack() {
        glm::vec3 face = At("Head", {0, 0, 1}) - At("Head");
        // The arcsine of the height share gives the angle: a face direction of (0, 0.5, 0.866) is
        // 30 degrees back. The clamp keeps rounding from pushing the value past 1, where the
        // arcsine is undefined.
        return glm::degrees(std::asin(glm::clamp(face.y / glm::length(face), -1.0f, 1.0f)));
    }
};

TEST_F(MotherPose, HerFitLiftsHerOutOfHerSeatToShakeInTheAirWithHerHeadThrownBack) {
    Load("House_2", "Mother/Body/Model");
    t.Seconds(3);
    // The seated hip height is taken before the fit and serves as the reference for the checks
    // after the rise.
    const float seat = At("Hips").y;
    EXPECT_NEAR(seat, 0.52f, 0.05f) << "seated before the fit";
    const float start = mother->transform()->position().y;
    mother->fsm->SetCurrentState(Key::SEIZURE);
    // The rise takes three seconds, so the sampling starts half a second after it has ended.
    t.Seconds(3.5f);
    EXPECT_FLOAT_EQ(mother->transform()->position().y, start + 1) << "risen by the full height";
    float lowestFoot = 1e9f, lowestHips = 1e9f, highestHips = -1e9f;
    for (int frame = 0; frame < kFps; ++frame) {
        t.Frames(1);
        lowestFoot = std::min({lowestFoot, At("Foot.L").y, At("Foot.R").y});
        lowestHips = std::min(lowestHips, At("Hips").y);
        highestHips = std::max(highestHips, At("Hips").y);
        EXPECT_GT(HeadBack(), 20) << "frame " << frame;
    }
    EXPECT_GT(lowestHips, seat + 0.9f) << "her body goes up with her, out of the chair";
    EXPECT_GT(lowestFoot, seat + 0.3f) << "her feet clear the seat she left";
    // The root no longer moves by now, so any change in hip height comes from the animation.
    EXPECT_GT(highestHips - lowestHips, 0.01f) << "she shakes";
}

TEST_F(MotherPose, SheEatsFromTheBowlInHerHandAndTheSpoonReachesHerMouth) {
    Load("House_1", "RockingChair/Mother/Body/Model");
    t.Frames(2);
    std::string error;
    auto bowlTemplate = t->assets().Get<engine::TemplateAsset>("CompletedNatureBowl", error);
    ASSERT_TRUE(bowlTemplate) << error;
    engine::GameObject* bowl = t->Instantiate(*bowlTemplate, glm::vec3(0, 1, 0), glm::quat(1, 0, 0, 0));
    // The bowl is put in her hand directly, without the hand-over, before the eating state is set.
    mother->objectHolder->HoldObject(bowl);
    mother->fsm->SetCurrentState(Key::EATING_CEREAL);
    // Sampling covers the meal's second second, well before it ends and the bowl is destroyed.
    t.Seconds(1);
    float nearestSpoon = 1e9f;
    for (int frame = 0; frame < kFps; ++frame) {
        t.Frames(1);
        // Adds the frame number to the failure messages below, which do not carry it themselves.
        SCOPED_TRACE(frame);
        prop_bounds::Box box = prop_bounds::OfModels(*bowl);
        glm::vec3 size = box.most - box.least, middle = (box.least + box.most) * 0.5f;
        EXPECT_LT(std::max(size.x, size.z), 0.18f) << "life size in her hand";
        EXPECT_LT(glm::distance(middle, At("Hand.L")), 0.15f) << "in her left hand";
        EXPECT_LT(box.most.y, At("Neck").y) << "below her face, not hiding it";
        EXPECT_GT(box.least.y, At("Hips").y) << "above her lap";
        // The offsets for mouth and spoon are in their joints' own spaces, so they turn with the
        // head and the spoon.
        glm::vec3 mouth = At("Head", {0, 0.045f, 0.1f});
        // The spoon moves to and fro, so it only has to reach her mouth at some point in the
        // second.
        nearestSpoon = std::min(nearestSpoon, glm::distance(At("Spoon", {0, 0.005f, 0.14f}), mouth));
    }
    EXPECT_LT(nearestSpoon, 0.08f) << "the spoon comes up to her mouth";
}

}  // namespace
