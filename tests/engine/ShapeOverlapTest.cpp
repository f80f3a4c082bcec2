#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"

using namespace engine;

namespace {

using ShapeOverlap = PhysicsFixture;

glm::quat Turn(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); }

const float kHalfDiagonal = 0.5f * std::sqrt(2.0f);

struct QueryCase {
    const char* what;
    glm::vec3 center;
    glm::quat orientation;
    bool overlaps;
};

}  // namespace

// A unit box at the origin against a query box of the same size, on both sides of touching.
TEST_F(ShapeOverlap, BoxesTouchingCountAndBoxesApartDoNot) {
    BoxCollider* box = Box("box", {0, 0, 0});
    const glm::quat none(1, 0, 0, 0);
    const glm::vec3 up(0, 1, 0), x(1, 0, 0), z(0, 0, 1);
    for (const QueryCase& c : {
             QueryCase{"faces touching", {1.0f, 0, 0}, none, true},
             QueryCase{"faces a hair apart", {1.01f, 0, 0}, none, false},
             QueryCase{"turned corner reaching in", {0.5f + kHalfDiagonal - 0.01f, 0, 0}, Turn(45, up), true},
             QueryCase{"turned corner short of it", {0.5f + kHalfDiagonal + 0.01f, 0, 0}, Turn(45, up), false},
             QueryCase{"below, slightly in", {0, -0.99f, 0}, Turn(90, z), true},
         }) {
        SCOPED_TRACE(c.what);
        auto found = physics().OverlapBox(c.center, glm::vec3(0.5f), c.orientation);
        EXPECT_EQ(!found.empty(), c.overlaps);
    }
    // Two boxes turned crosswise meet edge to edge: only an edge-crossing axis tells them apart.
    box->transform()->setRotation(Turn(45, z));
    const float touching = 2 * kHalfDiagonal;
    EXPECT_FALSE(physics().OverlapBox({0, touching - 0.02f, 0}, glm::vec3(0.5f), Turn(45, x)).empty());
    EXPECT_TRUE(physics().OverlapBox({0, touching + 0.02f, 0}, glm::vec3(0.5f), Turn(45, x)).empty());
}

// Capsules against a unit query box: beside the side, beyond the cap, at a turned box's corner,
// and a capsule lying along X.
TEST_F(ShapeOverlap, CapsulesMeetBoxesByTheirRoundSurface) {
    GameObject* go = tr->CreateObject("capsule");
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 2;  // its segment runs from y -0.5 to 0.5
    const glm::quat none(1, 0, 0, 0);
    const glm::vec3 up(0, 1, 0);
    for (const QueryCase& c : {
             QueryCase{"beside, touching", {1.0f, 0, 0}, none, true},
             QueryCase{"beside, apart", {1.02f, 0, 0}, none, false},
             QueryCase{"on the cap, touching", {0, 1.5f, 0}, none, true},
             QueryCase{"over the cap, apart", {0, 1.52f, 0}, none, false},
             QueryCase{"off the cap's rim", {0.9f, 1.4f, 0}, none, false},
             QueryCase{"turned corner in", {1.0f + kHalfDiagonal - 0.52f, 0, 0}, Turn(45, up), true},
             QueryCase{"turned corner out", {0.5f + kHalfDiagonal + 0.02f, 0, 0}, Turn(45, up), false},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(!physics().OverlapBox(c.center, glm::vec3(0.5f), c.orientation).empty(), c.overlaps);
    }
    capsule->direction = 0;
    capsule->radius = 0.25f;  // along X now: its segment runs from x -0.75 to 0.75
    tr->Step(1.0 / 60);
    for (const QueryCase& c : {
             QueryCase{"past the end, touching", {1.5f, 0, 0}, none, true},
             QueryCase{"past the end, apart", {1.52f, 0, 0}, none, false},
             QueryCase{"above the end, just in", {1.2f, 0.74f, 0}, none, true},
             QueryCase{"above the end, just out", {1.2f, 0.76f, 0}, none, false},
             QueryCase{"above the middle", {0, 0.74f, 0}, none, true},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(!physics().OverlapBox(c.center, glm::vec3(0.5f), c.orientation).empty(), c.overlaps);
    }
}
