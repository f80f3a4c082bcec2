#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Assets.h"
#include "tests/engine/TestRuntime.h"
#include "tests/game/PropBounds.h"

namespace {

// The things the player carries, put down where a player finds them: each is drawn as a model
// of its real size, standing on what it is put on rather than sunk into it.
TEST(HandHeldProps, EachIsLifeSizeAndRestsOnItsOrigin) {
    TestRuntime t{TestRuntime::GameAssets()};
    const struct {
        const char* templ;
        glm::vec3 least, most;  // its width, height and depth, in metres
    } cases[] = {
        {"CompletedNatureBowl", {0.14f, 0.05f, 0.14f}, {0.18f, 0.09f, 0.18f}},
        {"CompletedBonkerooBowl", {0.14f, 0.05f, 0.14f}, {0.18f, 0.09f, 0.18f}},
        {"InteractableBowl", {0.14f, 0.05f, 0.14f}, {0.18f, 0.09f, 0.18f}},
        {"Money", {0.14f, 0.004f, 0.07f}, {0.19f, 0.015f, 0.12f}},
        {"FryingPan", {0.45f, 0.04f, 0.24f}, {0.55f, 0.1f, 0.3f}},
        {"BonkerooCereal", {0.19f, 0.29f, 0.06f}, {0.21f, 0.31f, 0.08f}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.templ);
        std::string error;
        auto tmpl = t->assets().Get<engine::TemplateAsset>(c.templ, error);
        ASSERT_TRUE(tmpl) << error;
        engine::GameObject* prop = t->Instantiate(*tmpl, glm::vec3(2, 0.9f, 3), glm::quat(1, 0, 0, 0));
        t.Frames(1);
        prop_bounds::Box box = prop_bounds::OfModels(*prop);
        ASSERT_TRUE(box.models > 0) << "drawn as a model";
        glm::vec3 size = box.most - box.least;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(size[axis], c.least[axis]) << "axis " << axis;
            EXPECT_LE(size[axis], c.most[axis]) << "axis " << axis;
        }
        const float bottom = box.least.y - 0.9f;
        if (std::string(c.templ) == "FryingPan") {
            EXPECT_NEAR(bottom, -0.04f, 0.01f) << "the pan lies at its collider's foot";
        } else {
            EXPECT_NEAR(bottom, 0, 0.005f) << "standing on the surface it is put on";
        }
    }
}

}  // namespace
