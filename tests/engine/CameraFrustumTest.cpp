/*
 * Checks the six planes of a camera's view and the test of boxes against them. The fixture's
 * camera sits at the origin, looks along +Z and has a 90 degree square view from 0.5 to 20, so at
 * any distance ahead the view reaches just as far to each side, up and down. That makes every
 * expected result easy to work out by hand.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "TestRuntime.h"
#include "engine/render/Camera.h"
#include "engine/render/GeometryUtility.h"

using namespace engine;

namespace {

class Frustum : public ::testing::Test {
protected:
    TestRuntime tr;
    Camera* camera = nullptr;

    void SetUp() override {
        GameObject* go = tr->CreateObject("camera");
        camera = go->AddComponent<Camera>();
        camera->fieldOfView = 90;  // 45 degrees to each side vertically
        camera->aspect = 1;
        camera->nearClipPlane = 0.5f;
        camera->farClipPlane = 20;
    }
    // The planes are computed anew on every call, so a test may move the camera or change its
    // aspect between two calls. The extents are half sizes.
    bool Sees(glm::vec3 center, glm::vec3 extents = glm::vec3(0.1f)) {
        return TestPlanesAABB(CalculateFrustumPlanes(*camera), Bounds{center, extents});
    }
};

}  // namespace

// The order is left, right, bottom, top, near, far. A point in view has a positive distance to all
// six, which is what the box test relies on.
TEST_F(Frustum, PlanesFaceInwardsInTheUsualOrder) {
    auto planes = CalculateFrustumPlanes(*camera);
    glm::vec3 inside(0, 0, 5);
    for (auto& p : planes) {
        EXPECT_GT(p.GetDistanceToPoint(inside), 0);
        EXPECT_NEAR(glm::length(p.normal), 1, 1e-6f);
    }
    EXPECT_GT(planes[0].normal.x, 0);  // left plane faces right
    EXPECT_LT(planes[1].normal.x, 0);
    EXPECT_GT(planes[2].normal.y, 0);
    EXPECT_LT(planes[3].normal.y, 0);
    EXPECT_NEAR(planes[4].GetDistanceToPoint({0, 0, 0.5f}), 0, 1e-6f);
    EXPECT_NEAR(planes[5].GetDistanceToPoint({0, 0, 20}), 0, 1e-5f);
}

// At 5 ahead the left edge is at x = -5. The box at -4.8 spans -4.9 to -4.7 and is inside; the one
// at -5.3 ends at -5.2, still beyond the edge at its far side, -5.1.
TEST_F(Frustum, BoxesInsideAcrossAndOutside) {
    struct Case {
        const char* what;
        glm::vec3 center, extents;
        bool seen;
    } cases[] = {
        {"ahead", {0, 0, 5}, glm::vec3(0.1f), true},
        {"behind", {0, 0, -5}, glm::vec3(0.1f), false},
        {"before the near plane", {0, 0, 0.2f}, glm::vec3(0.1f), false},
        {"beyond the far plane", {0, 0, 25}, glm::vec3(1), false},
        {"across the far plane", {0, 0, 20.5f}, glm::vec3(1), true},
        {"just inside the left edge", {-4.8f, 0, 5}, glm::vec3(0.1f), true},
        {"just outside the left edge", {-5.3f, 0, 5}, glm::vec3(0.1f), false},
        {"across the top edge", {0, 5.05f, 5}, glm::vec3(0.1f), true},
        {"above the view", {0, 6, 5}, glm::vec3(0.1f), false},
        {"around the camera", {0, 0, 0}, glm::vec3(3), true},
    };
    for (auto& c : cases) EXPECT_EQ(Sees(c.center, c.extents), c.seen) << c.what;
}

TEST_F(Frustum, FollowsTheCameraPoseAndAspect) {
    camera->transform()->setPosition({10, 0, 0});
    camera->transform()->setEulerAngles({0, 90, 0});  // now looking along +X
    EXPECT_NEAR(glm::length(camera->forward() - glm::vec3(1, 0, 0)), 0, 1e-6f);
    EXPECT_EQ(camera->position(), glm::vec3(10, 0, 0));
    EXPECT_TRUE(Sees({15, 0, 0}));
    EXPECT_FALSE(Sees({0, 0, 5}));
    EXPECT_FALSE(Sees({15, 0, 7}));  // 7 to the side at 5 ahead: outside a square view
    // At 5 ahead the view now reaches 10 to each side but still only 5 up, so 7 fits sideways and
    // not upwards.
    camera->aspect = 2;              // twice as wide: 63 degrees to each side
    EXPECT_TRUE(Sees({15, 0, 7}));
    EXPECT_FALSE(Sees({15, 7, 0}));  // the height is unchanged
}
