/*
 * Walks a capsule through scenes made of boxes and checks where it ends up and whether it counts
 * as grounded. The fixture lays a floor with its top at y = 0 and lets the capsule settle on it,
 * so the centre rests at half its height plus the skin, 1.08. The tests then add walls, ledges or
 * ramps and move the capsule in small steps, as a player would go. Tests with several cases put it
 * back and remove the obstacle between them.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/CharacterController.h"

using namespace engine;

namespace {

class Mover : public PhysicsFixture {
protected:
    CharacterController* cc = nullptr;

    void SetUp() override {
        Box("floor", {0, -0.5f, 0}, {100, 1, 100});
        GameObject* body = tr->CreateObject("body");
        body->transform()->setPosition({0, 1.2f, 0});  // capsule centre; its foot hangs 0.2 above the floor
        cc = body->AddComponent<CharacterController>();
        cc->height = 2;
        cc->radius = 0.5f;
        cc->skinWidth = 0.08f;
        cc->stepOffset = 0.3f;
        cc->slopeLimit = 45;
        Settle();
    }
    // Together the moves ask for 2.5 downwards, far more than the gap of 0.2, so the floor is what
    // stops the capsule.
    void Settle() {
        for (int i = 0; i < 5; ++i) cc->Move({0, -0.5f, 0});
    }
    glm::vec3 position() const { return cc->transform()->position(); }
    // Walks `frames` times by `perFrame` with a little gravity, as the player does.
    void Walk(glm::vec3 perFrame, int frames) {
        // The small downward part keeps the capsule touching the floor; a purely level move could
        // end ungrounded, since the flag speaks of the last move only.
        for (int i = 0; i < frames; ++i) cc->Move(perFrame + glm::vec3(0, -0.01f, 0));
    }
};

}  // namespace

TEST_F(Mover, RestsOnTheFloorAtSkinWidthAndIsGrounded) {
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(position().y, 1.0f + cc->skinWidth, 0.005f);
    cc->Move({0, 0.5f, 0});
    EXPECT_FALSE(cc->isGrounded());  // grounded is about the last move only
    Settle();
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(Mover, SlidesAlongAWallItWalksIntoAtAnAngle) {
    Box("wall", {0, 1, 3}, {20, 2, 1});  // its face at z = 2.5
    Walk({0.1f, 0, 0.1f}, 40);
    glm::vec3 p = position();
    // Unhindered, 40 moves would reach 4 on both axes. The wall holds z at 1.92, while x must keep
    // nearly all of its 4.
    EXPECT_NEAR(p.z, 2.5f - 0.5f - cc->skinWidth, 0.01f);  // stopped at the wall
    EXPECT_GT(p.x, 3.5f);                                    // still went on sideways
    EXPECT_TRUE(cc->collisionFlags() & CharacterController::Sides);
    EXPECT_TRUE(cc->isGrounded());
}

// The limit is 0.3, so 0.25 must be climbed and 0.35 must not. On the 0.25 ledge the centre rests
// at 0.25 + 1 + 0.08 = 1.33.
TEST_F(Mover, ClimbsStepsUpToItsStepOffsetOnly) {
    struct Case {
        float step;
        bool climbs;
    } cases[] = {{0.1f, true}, {0.25f, true}, {0.35f, false}, {0.6f, false}};
    for (auto c : cases) {
        BoxCollider* ledge = Box("ledge", {0, c.step * 0.5f, 3}, {10, c.step, 2});  // front face at z = 2
        cc->transform()->setPosition({0, 1.2f, 0});
        Settle();
        Walk({0, 0, 0.05f}, 60);
        glm::vec3 p = position();
        if (c.climbs) {
            EXPECT_GT(p.z, 2.5f) << "step " << c.step;
            EXPECT_NEAR(p.y, c.step + 1 + cc->skinWidth, 0.01f) << "step " << c.step;
            EXPECT_TRUE(cc->isGrounded()) << "step " << c.step;
        } else {
            EXPECT_LT(p.z, 2 - 0.5f) << "step " << c.step;  // held at the ledge's face or edge
            EXPECT_NEAR(p.y, 1 + cc->skinWidth, 0.01f) << "step " << c.step;
        }
        // Removed at once, or the next case would meet this ledge as well as its own.
        tr->DestroyImmediate(ledge->gameObject());
    }
}

TEST_F(Mover, WalksUpGentleSlopesButNotSteepOnes) {
    struct Case {
        float degrees;
        bool climbs;
    } cases[] = {{20, true}, {40, true}, {60, false}};
    for (auto c : cases) {
        // A ramp rising towards +z, starting at z = 2.
        BoxCollider* ramp = Box("ramp", {0, 0, 0}, {10, 0.2f, 20});
        float a = glm::radians(c.degrees);
        ramp->transform()->setRotation(glm::angleAxis(-a, glm::vec3(1, 0, 0)));
        // The centre lies half the ramp's length, 10, up the slope from its lower end at y = 0, z
        // = 2. At 20 degrees that puts it at about y = 3.42, z = 11.4.
        ramp->transform()->setPosition(glm::vec3(0, 10 * std::sin(a), 2 + 10 * std::cos(a)));
        cc->transform()->setPosition({0, 1.2f, 0});
        Settle();
        Walk({0, 0, 0.05f}, 80);
        // Height gained over resting on the floor. The bound for the steep ramp lies just above
        // the step offset of 0.3.
        float height = position().y - (1 + cc->skinWidth);
        if (c.climbs) EXPECT_GT(height, 0.5f) << c.degrees;
        else EXPECT_LT(height, 0.35f) << c.degrees;
        tr->DestroyImmediate(ramp->gameObject());
    }
}

TEST_F(Mover, TriggersAndItsOwnChildrenDoNotBlockIt) {
    Box("volume", {0, 1, 2}, {4, 4, 1}, true);
    GameObject* held = tr->CreateObject("held");
    held->transform()->SetParent(cc->transform(), false);
    held->transform()->setLocalPosition({0, 0, 0.8f});
    // The box reaches from 0.65 to 0.95 ahead of the centre, outside the capsule's radius, so it
    // would be in the way if children were not left out. Reaching 3.9 of the 4 units walked shows
    // that nothing held the mover.
    held->AddComponent<BoxCollider>()->size = glm::vec3(0.3f);
    Walk({0, 0, 0.1f}, 40);
    EXPECT_GT(position().z, 3.9f);
}

TEST_F(Mover, RaysSeeTheMover) {
    auto hit = physics().Raycast({0, 1.2f, -5}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, cc);
    // From z = -5 to the capsule's side at -0.5 is 4.5, so rays meet the radius without the skin.
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
}

TEST_F(Mover, CornersAndFastMovesNeverLetItThrough) {
    Box("thin wall ahead", {0, 1, 3}, {20, 2, 0.05f});
    Box("side wall", {2, 1, 0}, {0.05f, 2, 20});
    // The target lies well past the wall, so checking only the end position would let the capsule
    // through.
    cc->Move({0, -0.01f, 10});  // one long move: swept, not teleported
    EXPECT_LT(position().z, 3 - 0.5f);
    Walk({0.2f, 0, 0.2f}, 50);  // pressed into the corner
    glm::vec3 p = position();
    float clear = cc->radius + cc->skinWidth;  // from each wall's face
    // The wall's near face is at 3 - 0.025 = 2.975, and the capsule keeps 0.58 away from it, at
    // 2.395.
    EXPECT_NEAR(p.z, 2.975f - clear, 0.01f);
    EXPECT_NEAR(p.x, 1.975f - clear, 0.01f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(Mover, ACapsuleSunkIntoTheFloorStandsBackOnItWhenItNextMoves) {
    cc->transform()->setPosition({0, 0.6f, 0});  // half a unit into the floor, as after a seated pose
    // No move here asks to go up, so the rise from 0.6 to 1.08 has to come from pushing the
    // capsule out of the floor.
    Walk({0.05f, 0, 0}, 10);
    EXPECT_NEAR(position().y, 1.0f + cc->skinWidth, 0.02f);
    EXPECT_TRUE(cc->isGrounded());
}
