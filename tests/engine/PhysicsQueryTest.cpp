/*
 * Checks what raycasts, overlap queries and collider bounds report. The layouts are mostly boxes
 * on the z axis with a ray from the origin along it, so an expected distance is the box's centre
 * minus half its depth. Many tests change a transform, layer or enabled state and query again at
 * once, because such changes must show within the same frame. Those that write a shape's fields on
 * a live collider step a frame before the next raycast.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/scene/Layers.h"
#include "tests/support/CountingAllocator.h"

using namespace engine;

using PhysicsQuery = PhysicsFixture;

// Reach is inclusive at both ends: a face exactly at the maximum distance of 1.0 is hit, and so is
// a face the ray starts on, at distance 0.
TEST_F(PhysicsQuery, ShortRayFindsOnlySurfacesWithinReach) {
    struct Case {
        float surface;  // distance of the box's near face from the ray's origin
        bool hit;
    } cases[] = {{0.9f, true}, {1.0f, true}, {1.1f, false}, {0.0f, true}};
    for (auto c : cases) {
        // The box is one unit deep, so its centre lies half a unit behind the wanted face: a
        // surface at 0.9 needs the centre at 1.4.
        BoxCollider* box = Box("box", {0, 0, c.surface + 0.5f});
        auto hit = physics().Raycast({0, 0, 0}, {0, 0, 1}, 1.0f);
        EXPECT_EQ(hit.has_value(), c.hit) << "surface at " << c.surface;
        if (hit) {
            EXPECT_FLOAT_EQ(hit->distance, c.surface);
            EXPECT_EQ(hit->collider, box);
            EXPECT_EQ(hit->normal, glm::vec3(0, 0, -1));
            EXPECT_NEAR(hit->point.z, c.surface, 1e-6f);
        }
        // Each box must be gone before the next case, or the one with its face at 0.9 would still
        // be hit when the case at 1.1 expects a miss.
        tr->DestroyImmediate(box->gameObject());
    }
}

TEST_F(PhysicsQuery, LayerMaskDecidesWhatTheRaySees) {
    int interactable = Layers::NameToLayer("Interactable");
    Box("near, other layer", {0, 0, 2}, glm::vec3(1), false, Layers::kDefault);
    BoxCollider* far = Box("far, on the mask", {0, 0, 4}, glm::vec3(1), false, interactable);
    // Its near face is at 1.2 - 0.1 = 1.1, ahead of the other boxes' faces at 1.5 and 3.5. It is
    // therefore the nearest hit whenever its layer takes part, which makes its absence under the
    // default mask visible.
    Box("ignored by default", {0, 0, 1.2f}, glm::vec3(0.2f), false, Layers::kIgnoreRaycast);

    // A mask has one bit per layer, so the layer's index is shifted into place. The nearer box at
    // 1.5 is passed over rather than blocking the ray.
    auto masked = physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, 1u << interactable);
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->collider, far);

    auto byDefault = physics().Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(byDefault);
    EXPECT_EQ(byDefault->gameObject()->name(), "near, other layer");

    auto everything = physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, PhysicsWorld::kAllLayers);
    ASSERT_TRUE(everything);
    EXPECT_EQ(everything->gameObject()->name(), "ignored by default");
}

// A query that names no trigger mode follows the world's queriesHitTriggers, while an explicit
// Ignore or Collide wins over it. The trigger's face is at 1.5 and the wall's at 4.5, so the name
// of the nearest hit tells whether triggers counted.
TEST_F(PhysicsQuery, TriggersCountUnlessTheQueryOrTheDefaultSaysNot) {
    Box("volume", {0, 0, 2}, glm::vec3(1), true);
    Box("wall", {0, 0, 5});
    EXPECT_EQ(physics().Raycast({0, 0, 0}, {0, 0, 1})->gameObject()->name(), "volume");
    EXPECT_EQ(physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, Layers::kDefaultRaycastLayers, QueryTriggers::Ignore)
                  ->gameObject()->name(),
              "wall");
    // With the world's setting switched off, the same plain query passes through the volume, and
    // only an explicit Collide still finds it.
    physics().queriesHitTriggers = false;
    EXPECT_EQ(physics().Raycast({0, 0, 0}, {0, 0, 1})->gameObject()->name(), "wall");
    EXPECT_EQ(physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, Layers::kDefaultRaycastLayers, QueryTriggers::Collide)
                  ->gameObject()->name(),
              "volume");
}

TEST_F(PhysicsQuery, RaycastAllListsEveryColliderNearestFirst) {
    // Created out of order on purpose: a list in creation order would begin with "c" and fail.
    Box("c", {0, 0, 7});
    Box("a", {0, 0, 3});
    Box("b", {0, 0, 5});
    auto hits = physics().RaycastAll({0, 0, 0}, {0, 0, 2});  // the direction's length does not matter
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject()->name(), "a");
    EXPECT_EQ(hits[1].gameObject()->name(), "b");
    EXPECT_EQ(hits[2].gameObject()->name(), "c");
    // The face of "b" is at 5 - 0.5 = 4.5. Had the distance been counted in multiples of the
    // unnormalised direction, it would be 2.25.
    EXPECT_FLOAT_EQ(hits[1].distance, 4.5f);
    // The faces are at 2.5, 4.5 and 6.5, so a reach of 5 takes in two of them, though "b" extends
    // beyond it to 5.5.
    EXPECT_EQ(physics().RaycastAll({0, 0, 0}, {0, 0, 1}, 5).size(), 2u);
}

TEST_F(PhysicsQuery, RaysIgnoreWhatTheyStartInAndZeroDirections) {
    // This box spans -1 to 1 on each axis, so the ray starts inside it and must not report it on
    // the way out.
    Box("around the origin", {0, 0, 0}, glm::vec3(2));
    Box("ahead", {0, 0, 4});
    EXPECT_EQ(physics().Raycast({0, 0, 0}, {0, 0, 1})->gameObject()->name(), "ahead");
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 0}));
    // Starts behind both boxes and points away from them, so nothing lies ahead.
    EXPECT_FALSE(physics().Raycast({0, 0, -5}, {0, 0, -1}));
}

TEST_F(PhysicsQuery, QueriesSeeTransformChangesOfTheSameFrame) {
    BoxCollider* box = Box("mover", {0, 0, 5});
    EXPECT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 10));
    box->transform()->setPosition({10, 0, 5});
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 10));
    // Moving a parent moves the collider with it.
    GameObject* parent = tr->CreateObject("parent");
    // The new parent still sits at the origin, so the box stays at (10, 0, 5). Moving the parent
    // by -10 then brings it back to (0, 0, 5), in the ray's path.
    box->transform()->SetParent(parent->transform());
    parent->transform()->setPosition({-10, 0, 0});
    EXPECT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 10));
    // Scaling the parent scales the box and its offset: now 4 wide, centred at (0, 0, 5).
    box->transform()->setLocalPosition({2.5f, 0, 1.25f});
    // On x the box lands at -10 + 4 * 2.5 = 0 and on z at 4 * 1.25 = 5. Its half depth grows to 2,
    // which puts the near face at 3.
    parent->transform()->setLocalScale(glm::vec3(4));
    auto hit = physics().Raycast({0, 0, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3.0f, 1e-5f);
}

TEST_F(PhysicsQuery, DisabledAndInactiveCollidersAreNotThere) {
    BoxCollider* box = Box("box", {0, 0, 3});
    box->setEnabled(false);
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}));
    box->setEnabled(true);
    EXPECT_TRUE(physics().Raycast({0, 0, 0}, {0, 0, 1}));
    box->gameObject()->SetActive(false);
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}));
    // Switched on again first, so that the miss below is due to the destruction and not to the
    // object still being inactive.
    box->gameObject()->SetActive(true);
    tr->Destroy(box->gameObject());
    tr.Frames(1);
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(physics().colliderCount(), 0u);
}

// Size and trigger flag are plain fields written directly, so a frame is stepped before each
// query. A box 3 deep centred at 3 has its face at 1.5.
TEST_F(PhysicsQuery, ShapeChangesApplyFromTheNextFrame) {
    BoxCollider* box = Box("box", {0, 0, 3});
    box->size = glm::vec3(3);
    tr.Frames(1);
    EXPECT_FLOAT_EQ(physics().Raycast({0, 0, 0}, {0, 0, 1})->distance, 1.5f);
    box->isTrigger = true;
    tr.Frames(1);
    EXPECT_FALSE(physics().Raycast({0, 0, 0}, {0, 0, 1}, 10, Layers::kDefaultRaycastLayers, QueryTriggers::Ignore));
}

TEST_F(PhysicsQuery, RotatedBoxesCapsulesAndHullsAreHitOnTheirSurfaces) {
    BoxCollider* box = Box("turned box", {0, 0, 5}, {1, 1, 1});
    box->transform()->setEulerAngles({0, 45, 0});
    auto hit = physics().Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    // Turned by 45 degrees, the unit box points an edge at the ray. Half its diagonal is
    // sqrt(0.5), about 0.707, so the hit is at about 4.293. Both faces meeting at that edge have a
    // normal with z of about -0.707, so either one satisfies the check.
    EXPECT_NEAR(hit->distance, 5 - std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(hit->normal.z, -std::sqrt(0.5f), 1e-5f);
    tr->DestroyImmediate(box->gameObject());

    GameObject* pill = tr->CreateObject("capsule");
    pill->transform()->setPosition({0, 0, 5});
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    // The height includes the caps: the capsule reaches 1.5 above and below its centre, and the
    // cylinder part takes up 1 of that. A ray coming down from y = 10 therefore travels 8.5.
    capsule->height = 3;
    auto side = physics().Raycast({0, 1, 0}, {0, 0, 1});  // beside the cylinder part
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->distance, 4.5f, 1e-5f);
    auto top = physics().Raycast({0, 10, 5}, {0, -1, 0});  // onto the upper cap
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->distance, 8.5f, 1e-5f);
    EXPECT_NEAR(top->normal.y, 1.0f, 1e-5f);
    // Its side is at 4.5 on the path of the hull's ray below, so it has to go before the hull is
    // tested.
    tr->DestroyImmediate(pill);

    GameObject* rock = tr->CreateObject("hull");
    rock->transform()->setPosition({0, 0, 5});
    auto* mesh = rock->AddComponent<MeshCollider>();
    // A pyramid with its apex up. At y = 0 the ray meets the face halfway between the apex at z =
    // 0 and the base edge at z = -1, so at -0.5 locally and at about 4.5 from the origin.
    mesh->hullPoints = {{0, 1, 0}, {-1, -1, -1}, {1, -1, -1}, {0, -1, 1}};
    auto onHull = physics().Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(onHull);
    EXPECT_GT(onHull->distance, 3.9f);
    EXPECT_LT(onHull->distance, 4.6f);
    EXPECT_FALSE(physics().Raycast({0, 0, 5}, {0, 0, 1}));  // starts inside the hull
}

TEST_F(PhysicsQuery, AMovingHullSyncsWithoutTheHeapAndAChangedHullIsSeen) {
    GameObject* rock = tr->CreateObject("hull");
    auto* mesh = rock->AddComponent<MeshCollider>();
    mesh->hullPoints = {{0, 1, 0}, {-1, -1, -1}, {1, -1, -1}, {0, -1, 1}};
    // Lets the first syncs do their allocating before the count is taken, so that only the cost of
    // moving is measured.
    tr.Frames(2);
    const uint64_t before = counting::Allocations();
    for (int i = 0; i < 10; ++i) {
        // The position differs in each pass, so every counted frame has a new pose to sync. The
        // last one is z = 5.09.
        rock->transform()->setPosition({0, 0, 5 + 0.01f * static_cast<float>(i)});
        tr.Frames(1);
    }
    EXPECT_EQ(counting::Allocations() - before, 0u);
    auto hit = physics().Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_GT(hit->distance, 4.5f);
    // The points change in place and their number stays the same, so the change has to be noticed
    // from their values. The face on the ray moves from 5.09 - 0.5 = 4.59 to 5.09 - 1 = 4.09.
    for (auto& p : mesh->hullPoints) p *= 2.0f;
    tr.Frames(1);
    hit = physics().Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_LT(hit->distance, 4.2f) << "the doubled hull reaches nearer";
}

TEST_F(PhysicsQuery, BoundsFollowTheShapeAndPose) {
    BoxCollider* box = Box("box", {1, 2, 3}, {2, 4, 6});
    box->center = {0, 1, 0};
    Bounds b = box->bounds();
    // The collider's own centre is added to the object's position: (1, 2, 3) + (0, 1, 0). Extents
    // are half sizes, so a size of (2, 4, 6) gives (1, 2, 3).
    EXPECT_EQ(b.center, glm::vec3(1, 3, 3));
    EXPECT_EQ(b.extents, glm::vec3(1, 2, 3));
    EXPECT_EQ(b.min(), glm::vec3(0, 1, 0));
    EXPECT_EQ(b.max(), glm::vec3(2, 5, 6));
    // A quarter turn about y swaps the x and z extents, 1 and 3, and leaves y alone.
    box->transform()->setEulerAngles({0, 90, 0});
    b = box->bounds();
    EXPECT_NEAR(b.extents.x, 3, 1e-5f);
    EXPECT_NEAR(b.extents.z, 1, 1e-5f);
    // Bounds come from shape and pose, and stay available while the collider is disabled.
    box->setEnabled(false);
    EXPECT_NEAR(box->bounds().extents.y, 2, 1e-5f);
}

TEST_F(PhysicsQuery, OverlapBoxFindsTouchingCollidersOnTheMask) {
    int player = Layers::NameToLayer("Player");
    BoxCollider* inside = Box("inside", {0, 0, 0}, glm::vec3(1), false, player);
    BoxCollider* edge = Box("at the edge", {2.4f, 0, 0}, glm::vec3(1), false, player);
    Box("beyond", {0, 0, 3}, glm::vec3(1), false, player);
    Box("other layer", {0, 0, 0}, glm::vec3(1), false, Layers::kDefault);
    BoxCollider* volume = Box("volume", {0, 1, 0}, glm::vec3(1), true, player);

    // The second argument holds half extents: the query reaches 2 each way and so touches the box
    // whose face is at 2.4 - 0.5 = 1.9, but not the one beginning at z = 2.5. The vectors compared
    // here also fix the order of the results, which is that of creation.
    auto found = physics().OverlapBox({0, 0, 0}, {2, 2, 2}, glm::quat(1, 0, 0, 0), 1u << player);
    EXPECT_EQ(found, (std::vector<Collider*>{inside, edge, volume}));
    auto solid = physics().OverlapBox({0, 0, 0}, {2, 2, 2}, glm::quat(1, 0, 0, 0), 1u << player, QueryTriggers::Ignore);
    EXPECT_EQ(solid, (std::vector<Collider*>{inside, edge}));
    // Turned by 45 degrees, a box's corner reaches what its face did not.
    glm::quat quarterTurn = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    // Half extents of 1.6 fall short of the face at 1.9. Turned by 45 degrees, the corner reaches
    // 1.6 * sqrt(2), about 2.26, and gets there.
    EXPECT_EQ(physics().OverlapBox({0, 0, 0}, {1.6f, 2, 1.6f}, glm::quat(1, 0, 0, 0), 1u << player),
              (std::vector<Collider*>{inside, volume}));
    EXPECT_EQ(physics().OverlapBox({0, 0, 0}, {1.6f, 2, 1.6f}, quarterTurn, 1u << player),
              (std::vector<Collider*>{inside, edge, volume}));
}

// A mask that picks out a few colliders is answered from the layers' own lists, a wide one by
// walking the broadphase: both see a layer change made earlier in the same frame.
TEST_F(PhysicsQuery, OverlapBoxSeesLayerChangesOfTheSameFrameForFewAndManyColliders) {
    const int player = Layers::NameToLayer("Player");
    for (int crowd : {1, 40}) {
        SCOPED_TRACE(crowd);
        // A separate runtime for each crowd size, so that colliders of the first round cannot show
        // up in the second.
        TestRuntime fresh;
        PhysicsWorld& world = fresh->physics();
        std::vector<Collider*> placed;
        for (int i = 0; i < crowd; ++i) {
            GameObject* go = fresh->CreateObject("box " + std::to_string(i));
            go->setLayer(player);
            go->transform()->setPosition({static_cast<float>(i % 8), 0, static_cast<float>(i / 8)});
            placed.push_back(go->AddComponent<BoxCollider>());
        }
        fresh.Frames(1);
        std::vector<Collider*> found;
        // This overload writes into the caller's vector. The same vector is passed again below
        // without being cleared, so the call must replace what it holds rather than append.
        world.OverlapBox({0, 0, 0}, {100, 100, 100}, glm::quat(1, 0, 0, 0), 1u << player, QueryTriggers::UseGlobal, found);
        EXPECT_EQ(found, placed);
        placed.front()->gameObject()->setLayer(Layers::kDefault);
        world.OverlapBox({0, 0, 0}, {100, 100, 100}, glm::quat(1, 0, 0, 0), 1u << player, QueryTriggers::UseGlobal, found);
        EXPECT_EQ(found, std::vector<Collider*>(placed.begin() + 1, placed.end()));
        // Looks from the other side: the box that moved must also turn up under its new layer. It
        // is the only one on the default layer.
        EXPECT_EQ(world.OverlapBox({0, 0, 0}, glm::vec3(0.4f), glm::quat(1, 0, 0, 0), 1u << Layers::kDefault),
                  std::vector<Collider*>{placed.front()});
    }
}
