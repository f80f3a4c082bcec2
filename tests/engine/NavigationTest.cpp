/*
 * Loads small fixture scenes, lets the runtime build a navigation mesh from their boxes and checks
 * where agents may stand, how they walk and what is refused. SamplePosition asks whether a mesh
 * point lies within reach of a given one, and SetDestination hands an agent a target whose path is
 * worked out in a later frame. Tests therefore advance frames between an order and its result.
 * WallScene holds the tests that share one walker and one wall; the others create their own
 * runtime and scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/TestRuntime.h"

using engine::NavMeshAgent;

namespace {

std::filesystem::path NavAssets() { return std::filesystem::path(BONKEROO_TEST_DIR) / "fixtures/nav"; }

// The wall of the "Wall" scene, seen from above: x in [-0.2, 0.2], z in [-4, 4].
bool InsideWall(const glm::vec3& p, float margin) { return std::abs(p.x) < 0.2f + margin && std::abs(p.z) < 4 + margin; }

// Measures on the ground plane. Height is left out because the mesh may lie up to about a cell
// height above the floor, which would blur the small tolerances used here.
float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

class WallScene : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rt->scenes().LoadSceneNow("Wall"));
        // The agent belongs to the loaded scene, so a test that loads a scene again has to look it
        // up again before using it.
        walker = rt->Find("Walker")->GetComponent<NavMeshAgent>();
        ASSERT_NE(walker, nullptr);
    }
    glm::vec3 Position() const { return walker->transform()->position(); }

    TestRuntime rt{NavAssets()};
    NavMeshAgent* walker = nullptr;
    const glm::vec3 behindWall{5, 0, 0};
};

TEST_F(WallScene, MeshComesFromTheSceneBoxesInWorldSpace) {
    engine::Navigation& nav = rt->navigation();
    ASSERT_NE(nav.mesh(), nullptr);
    glm::vec3 p;
    EXPECT_TRUE(nav.SamplePosition({6, 0, 6}, 0.1f, p));
    // The mesh is cut from cells of limited height, so its surface may be one cellHeight off the
    // floor at y 0.
    EXPECT_NEAR(p.y, 0, nav.mesh()->settings().cellHeight + 0.01f);
    // The wall is turned and stretched by its transform: its footprint runs along z.
    EXPECT_FALSE(nav.SamplePosition({0, 0, 3}, 0.3f, p));
    // Open because the wall is just 0.2 deep on either side of x 0.
    EXPECT_TRUE(nav.SamplePosition({3, 0, 0}, 0.1f, p));
    EXPECT_FALSE(nav.SamplePosition({0, 0, 12}, 1, p)) << "nothing beyond the floor";

    // Rebuilt on demand, the mesh follows the wall to its new place.
    rt->Find("Wall")->transform()->setPosition({0, 1.5f, -20});
    // Moving the object does not change the mesh by itself; until Rebuild the old footprint would
    // still be closed.
    ASSERT_TRUE(nav.Rebuild());
    EXPECT_TRUE(nav.SamplePosition({0, 0, 3}, 0.1f, p));
    // Rebuilding replaces the mesh under the walker, so the agent has to be put back on the new
    // one.
    EXPECT_TRUE(walker->isOnNavMesh());
}

TEST_F(WallScene, WalksAroundTheWallNeverThroughIt) {
    EXPECT_TRUE(walker->isOnNavMesh());
    ASSERT_TRUE(walker->SetDestination(behindWall));
    EXPECT_TRUE(walker->pathPending());
    // Infinity while the path is pending keeps a caller from mistaking an unanswered request for
    // an arrival, since an agent without a path reports 0.
    EXPECT_EQ(walker->remainingDistance(), std::numeric_limits<float>::infinity());

    rt.Frames(1);
    EXPECT_FALSE(walker->pathPending());
    float last = walker->remainingDistance();
    // The distance follows the path, not the straight line, so the detour must make it more than 1
    // unit longer.
    EXPECT_GT(last, Flat(Position(), behindWall) + 1) << "the path bends round the wall";
    bool turnedToHeading = false;
    // Stops on arrival, or after 1200 frames (20 s) if the walker never gets there, in which case
    // the check after the loop fails.
    for (int frame = 0; frame < 60 * 20 && walker->remainingDistance() > 0.01f; ++frame) {
        rt.Frames(1);
        // With a margin of 0.2 the walker's centre must keep out of |x| < 0.4 and |z| < 4.2.
        // ASSERT ends the test at the first bad frame, not after hundreds of messages.
        ASSERT_FALSE(InsideWall(Position(), 0.2f)) << "frame " << frame << " at " << Position().x << ", " << Position().z;
        const float now = walker->remainingDistance();
        // The way left must shrink steadily; 0.02 allows for small corrections by the steering.
        ASSERT_LE(now, last + 0.02f) << "frame " << frame;
        last = now;
        const glm::vec3 v = walker->velocity();
        // A dot product of 0.95 means facing within about 18 degrees of the motion. Slow frames
        // are passed over, as the direction of a tiny velocity says little.
        if (glm::length(v) > 1 && glm::dot(walker->transform()->forward(), glm::normalize(v)) > 0.95f)
            turnedToHeading = true;
    }
    EXPECT_LE(walker->remainingDistance(), 0.01f);
    EXPECT_LT(Flat(Position(), behindWall), 0.1f);
    EXPECT_TRUE(turnedToHeading);
    EXPECT_FALSE(walker->pathPending());
}

// A restart loads the scene again: its mesh is taken up again, and the walk round the wall is
// the same to the step. Boxes that changed since make a mesh of their own, both ways.
TEST_F(WallScene, ReloadingTheSceneTakesUpItsMeshAgainAndWalksTheSamePath) {
    // Looks the walker up on every call, because each scene load replaces the object. A refused
    // destination returns an empty list, which then fails the size check or the comparison with
    // path.
    auto walk = [&] {
        walker = rt->Find("Walker")->GetComponent<NavMeshAgent>();
        std::vector<glm::vec3> steps;
        if (!walker->SetDestination(behindWall)) return steps;
        for (int frame = 0; frame < 180; ++frame) {
            rt.Frames(1);
            steps.push_back(Position());
        }
        return steps;
    };
    // Kept for comparing addresses; nothing reads through it after the scene changes.
    const engine::NavMesh* first = rt->navigation().mesh();
    const std::vector<glm::vec3> path = walk();
    ASSERT_EQ(path.size(), 180u);
    ASSERT_GT(Flat(path.front(), behindWall) - Flat(path.back(), behindWall), 3) << "it got going";

    // Another scene goes in between, so the Wall mesh has to survive being out of use to be taken
    // up again.
    ASSERT_TRUE(rt->scenes().LoadSceneNow("Street"));
    ASSERT_TRUE(rt->scenes().LoadSceneNow("Wall"));
    EXPECT_EQ(rt->navigation().mesh(), first);
    // Compares all 180 positions exactly. A leftover of the earlier crowd or a slightly different
    // mesh would show as a changed float.
    EXPECT_EQ(walk(), path);

    rt->Find("Wall")->transform()->setPosition({0, 1.5f, -20});
    ASSERT_TRUE(rt->navigation().Rebuild());
    EXPECT_NE(rt->navigation().mesh(), first);
    glm::vec3 p;
    EXPECT_TRUE(rt->navigation().SamplePosition({0, 0, 3}, 0.1f, p)) << "the wall's old place is open";

    // Loading puts the wall back where the scene has it, so the mesh built for the moved wall must
    // not be reused here.
    ASSERT_TRUE(rt->scenes().LoadSceneNow("Wall"));
    EXPECT_FALSE(rt->navigation().SamplePosition({0, 0, 3}, 0.3f, p)) << "the wall is back in the mesh";
    EXPECT_EQ(walk(), path);
}

TEST_F(WallScene, DisablingLeavesTheCrowdAndEnablingRejoinsWhereTheObjectStands) {
    ASSERT_TRUE(walker->SetDestination(behindWall));
    rt.Seconds(0.5);
    walker->setEnabled(false);
    // Checked without running a frame: disabling takes the agent out at once.
    EXPECT_EQ(rt->navigation().agentCount(), 0);
    EXPECT_FALSE(walker->isOnNavMesh());
    EXPECT_FALSE(walker->SetDestination(behindWall));
    const glm::vec3 stoppedAt = Position();
    rt.Seconds(1);
    EXPECT_EQ(Position(), stoppedAt);

    // Placed 0.3 above the floor on purpose, so the height check below proves that enabling sets
    // the object down on the mesh.
    walker->transform()->setPosition({-6, 0.3f, 6});
    walker->setEnabled(true);
    EXPECT_EQ(rt->navigation().agentCount(), 1);
    EXPECT_TRUE(walker->isOnNavMesh());
    EXPECT_LT(Flat(Position(), {-6, 0, 6}), 0.01f);
    EXPECT_NEAR(Position().y, 0, rt->navigation().mesh()->settings().cellHeight + 0.01f) << "put down on the floor";
    EXPECT_FALSE(walker->hasPath()) << "the old path is forgotten";
    EXPECT_EQ(walker->remainingDistance(), 0);
    // A second without orders shows that no target from before the disabling still pulls at the
    // agent.
    rt.Seconds(1);
    EXPECT_LT(Flat(Position(), {-6, 0, 6}), 0.01f);

    ASSERT_TRUE(walker->SetDestination({-6, 0, 2}));
    rt.Seconds(3);
    EXPECT_LT(Flat(Position(), {-6, 0, 2}), 0.1f);
}

TEST_F(WallScene, DestinationsAreTakenToTheMeshOrRefused) {
    struct Case {
        const char* what;
        glm::vec3 target;
        bool accepted;
    };
    const Case cases[] = {
        {"far beyond the floor", {50, 0, 50}, false},
        {"deep below the floor", {5, -20, 0}, false},
        {"inside the wall", {0, 0, 1}, true},
        {"a little above the floor", {5, 1, 2}, true},
    };
    for (const Case& c : cases) {
        // Gives each case a known destination first, so a refused target can be told from one that
        // replaced it.
        ASSERT_TRUE(walker->SetDestination({-5, 0, 5})) << c.what;
        EXPECT_EQ(walker->SetDestination(c.target), c.accepted) << c.what;
        if (c.accepted) {
            // An accepted target moves to the nearest mesh point. For {0, 0, 1} that lies outside
            // the wall plus 0.2, so at least 0.4 away, yet it must be less than 1.
            EXPECT_LT(Flat(walker->destination(), c.target), 1) << c.what;
            EXPECT_FALSE(InsideWall(walker->destination(), 0.2f)) << c.what;
        } else {
            EXPECT_LT(Flat(walker->destination(), {-5, 0, 5}), 0.01f) << c.what << ": the old destination stays";
        }
    }
}

TEST_F(WallScene, StandsStillWhilePausedAndStepsAtMostALittleAfterALongFrame) {
    ASSERT_TRUE(walker->SetDestination(behindWall));
    rt.Frames(2);
    rt->time.timeScale = 0;
    glm::vec3 before = Position();
    // Two seconds of frames pass with the scale at 0, so game time stands still and the position
    // must stay equal to the last bit.
    rt.Seconds(2);
    EXPECT_EQ(Position(), before);

    rt->time.timeScale = 1;
    before = Position();
    // One frame of two seconds. The crowd advances by kMaxStep at most and the rest of the time is
    // dropped, so the walker covers no more than speed * kMaxStep.
    rt->Step(2.0);
    EXPECT_LE(Flat(Position(), before), walker->speed * engine::Navigation::kMaxStep + 0.01f);
    EXPECT_GT(Flat(Position(), before), 0);
}

TEST_F(WallScene, StoppedAgentBrakesAndResumesItsPath) {
    ASSERT_TRUE(walker->SetDestination(behindWall));
    rt.Seconds(1);
    walker->isStopped = true;
    // The first second is for braking; the position is noted after it, so the next second measures
    // standing still and not slowing down.
    rt.Seconds(1);
    const glm::vec3 held = Position();
    rt.Seconds(1);
    EXPECT_LT(Flat(Position(), held), 0.01f);
    // Stopping keeps the path, which is why clearing isStopped is enough to finish the walk
    // without a new SetDestination.
    EXPECT_TRUE(walker->hasPath());
    walker->isStopped = false;
    rt.Seconds(8);
    EXPECT_LT(Flat(Position(), behindWall), 0.1f);
}

TEST_F(WallScene, StoppingDistanceEndsTheWalkShort) {
    walker->stoppingDistance = 2;
    ASSERT_TRUE(walker->SetDestination({-5, 0, 8}));
    rt.Seconds(5);
    // The distance still counts to the destination itself, so a walker that has halted properly
    // reads about 2, not 0.
    EXPECT_NEAR(walker->remainingDistance(), 2, 0.3f);
    EXPECT_LT(glm::length(walker->velocity()), 0.05f);
}

TEST_F(WallScene, MovingTheObjectFromOutsidePlacesTheAgentThereAndKeepsTheDestination) {
    ASSERT_TRUE(walker->SetDestination({-5, 0, 8}));
    rt.Seconds(0.5);
    walker->transform()->setPosition({6, 0, -6});
    // The new place is noticed in the next frame. Had the agent's old position won, the object
    // would be pulled back to where it came from.
    rt.Frames(1);
    EXPECT_LT(Flat(Position(), {6, 0, -6}), 0.2f);
    // The new spot is on the other side of the wall, so the kept destination also needs a new path
    // from there.
    rt.Seconds(15);
    EXPECT_LT(Flat(Position(), {-5, 0, 8}), 0.1f);
}

TEST_F(WallScene, WarpMovesTheAgentWithoutAPath) {
    ASSERT_TRUE(walker->SetDestination(behindWall));
    // Warp takes effect without a frame and drops the path, unlike setting the transform, which
    // keeps the destination.
    EXPECT_TRUE(walker->Warp({6, 0, 6}));
    EXPECT_LT(Flat(Position(), {6, 0, 6}), 0.01f);
    EXPECT_FALSE(walker->hasPath());
    rt.Seconds(1);
    EXPECT_LT(Flat(Position(), {6, 0, 6}), 0.01f);
    // x 60 lies beyond the floor, so there is no mesh to land on.
    EXPECT_FALSE(walker->Warp({60, 0, 6}));
}

TEST(Navigation, SceneWithoutWalkableSurfacesLeavesAgentsOffTheMesh) {
    TestRuntime rt{NavAssets()};
    // Must exist before the scene loads, since the message is written during loading.
    engine::LogCapture log;
    ASSERT_TRUE(rt->scenes().LoadSceneNow("Bare"));
    EXPECT_EQ(rt->navigation().mesh(), nullptr);
    auto* stray = rt->Find("Stray")->GetComponent<NavMeshAgent>();
    EXPECT_FALSE(stray->isOnNavMesh());
    EXPECT_FALSE(stray->SetDestination({1, 0, 1}));
    EXPECT_EQ(stray->remainingDistance(), 0);
    EXPECT_TRUE(log.Contains("no NavWalkable surface"));
    // Frames must also run with no mesh and an agent that belongs to no crowd.
    rt.Frames(3);
}

TEST(Navigation, LoadingAnotherSceneReplacesTheMesh) {
    TestRuntime rt{NavAssets()};
    ASSERT_TRUE(rt->scenes().LoadSceneNow("Wall"));
    ASSERT_TRUE(rt->scenes().LoadSceneNow("Street"));
    glm::vec3 p;
    EXPECT_TRUE(rt->navigation().SamplePosition({40, 0, 8}, 0.1f, p));
    // The Wall scene's walker must have left with its scene and not be counted in the new crowd.
    EXPECT_EQ(rt->navigation().agentCount(), 0);
    ASSERT_TRUE(rt->scenes().LoadSceneNow("Bare"));
    EXPECT_EQ(rt->navigation().mesh(), nullptr);
}

TEST(Navigation, ObstaclesCarveTheirWholeFootprintWhateverTheirHeight) {
    TestRuntime rt{NavAssets()};
    ASSERT_TRUE(rt->scenes().LoadSceneNow("Street"));
    const engine::Navigation& nav = rt->navigation();
    struct Case {
        const char* what;
        glm::vec3 point;
        float reach;
        bool onMesh;
    };
    // The second and third cases matter most: a roof at height 3 and a pallet low enough to step
    // on would both become walkable if boxes were treated by height alone. The points beside them
    // show that the carving stops near the edge.
    const Case cases[] = {
        {"inside the kiosk, 3 high", {10, 0, -5}, 1.5f, false},
        {"on top of the kiosk", {10, 3, -5}, 1.5f, false},
        {"inside the pallet, lower than a step", {-10, 0.3f, -6}, 1.0f, false},
        {"beside the kiosk", {10, 0, -2.8f}, 0.2f, true},
        {"beside the pallet", {-10, 0, -4.3f}, 0.2f, true},
    };
    for (const Case& c : cases) {
        glm::vec3 p;
        EXPECT_EQ(nav.SamplePosition(c.point, c.reach, p), c.onMesh) << c.what;
    }
}

// A doorway 0.9 wide: open to the scene's agents of radius 0.3, shut for the default 0.5.
TEST(Navigation, SceneSettingsCutTheMeshForItsAgents) {
    TestRuntime rt{NavAssets()};
    ASSERT_TRUE(rt->scenes().LoadSceneNow("Doorway"));
    engine::Navigation& nav = rt->navigation();
    EXPECT_FLOAT_EQ(nav.mesh()->settings().agentRadius, 0.3f);
    auto* walker = rt->Find("Walker")->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(walker->SetDestination({0, 0, 3}));
    rt.Frames(1);
    EXPECT_LT(walker->remainingDistance(), 6.2f) << "straight through the doorway";
    rt.Seconds(4);
    EXPECT_LT(Flat(walker->transform()->position(), {0, 0, 3}), 0.1f);

    // Same boxes, default settings. The radius is cut from both sides, so 0.9 - 2 * 0.5 leaves
    // nothing of the doorway, where 0.9 - 2 * 0.3 left a strip 0.3 wide.
    ASSERT_TRUE(nav.Build(nav.CollectSceneGeometry(), engine::NavBuildSettings{}));
    glm::vec3 p;
    EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 0.3f, p));
}

TEST(Navigation, BoxWithoutVolumeIsRefusedWithTheScene) {
    TestRuntime rt{NavAssets()};
    std::vector<std::string> errors;
    // A failed check must also say why, so the list is tested for being empty before front() is
    // read.
    EXPECT_FALSE(rt->scenes().CheckScene("BadBox", errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("NavWalkable size must be positive"), std::string::npos) << errors.front();
}

TEST(Navigation, ABoxFarOffIsRefusedWithTheSceneAndNeverVoxelised) {
    TestRuntime rt{NavAssets()};
    std::vector<std::string> errors;
    EXPECT_FALSE(rt->scenes().CheckScene("FarObstacle", errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("object \"Far/Crate\" component \"NavObstacle\": NavObstacle reaches beyond 1000 units"),
              std::string::npos)
        << errors.front();

    const engine::NavBox floor = engine::AxisBox({0, 0, 0}, {10, 0.2f, 10});
    engine::NavBuildSettings fine;
    // At cells of 0.05, a span of 600 units takes 12000 cells a side, so the last case exceeds the
    // limit although its box stays within 1000 units.
    fine.cellSize = 0.05f;
    struct Case {
        const char* what;
        engine::NavGeometry geometry;
        engine::NavBuildSettings settings;
        const char* error;
    } cases[] = {
        {"obstacle 100 km off", {{floor}, {engine::AxisBox({1e5f, 0, 0}, {1, 1, 1})}}, {}, "a box reaches beyond 1000 units"},
        {"floor at the float limit", {{engine::AxisBox({-3e38f, 0, 0}, {1, 1, 1})}, {}}, {}, "a box reaches beyond"},
        {"floor of infinite size", {{engine::AxisBox({0, 0, 0}, {std::numeric_limits<float>::infinity(), 1, 1})}, {}}, {},
         "a box reaches beyond"},
        {"a fine grid over a wide area", {{engine::AxisBox({0, 0, 0}, {600, 0.2f, 600})}, {}}, fine,
         "more than 1048576"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Build reports failure by a null result plus the error text. Infinite and near-limit
        // coordinates have to be caught before a grid size is worked out from them, since such
        // values do not fit an integer.
        EXPECT_EQ(engine::NavMesh::Build(c.geometry, c.settings, error), nullptr) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

TEST(Navigation, AgentFarFromTheMeshIsRefusedWithAWarning) {
    TestRuntime rt{NavAssets()};
    ASSERT_TRUE(rt->scenes().LoadSceneNow("Street"));
    engine::LogCapture log;
    engine::GameObject* go = rt->CreateObject("Lost");
    // Set before the component is added, because the agent looks for the mesh where the object
    // stands at that moment.
    go->transform()->setPosition({0, 0, 40});
    auto* agent = go->AddComponent<NavMeshAgent>();
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_TRUE(log.Contains("NavMeshAgent on \"Lost\": not close enough to the navigation mesh"));
    // The refused order must not log a second warning, which the count below checks.
    EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
    EXPECT_EQ(log.Count("NavMeshAgent on \"Lost\""), 1) << "one warning, not one a frame";
    // Carried onto the street by someone else, it joins the crowd there.
    go->transform()->setPosition({0, 0, 5});
    // An agent left out tries again during the frame once its object has moved, with no call
    // needed from outside.
    rt.Frames(1);
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST(Navigation, DestroyedAgentLeavesTheCrowd) {
    TestRuntime rt{NavAssets()};
    ASSERT_TRUE(rt->scenes().LoadSceneNow("Wall"));
    rt->Destroy(rt->Find("Walker"));
    // Destroy waits for the end of the frame, so the agent is still counted until this frame is
    // over. The second frame steps the crowd without it.
    rt.Frames(1);
    EXPECT_EQ(rt->navigation().agentCount(), 0);
    rt.Frames(1);
}

// Thirty chasers after one point walking down the street: they must keep up with it and never
// pile up on one spot.
TEST(Navigation, ThirtyChasersKeepGoingWithoutStacking) {
    TestRuntime rt{NavAssets()};
    ASSERT_TRUE(rt->scenes().LoadSceneNow("Street"));
    std::vector<NavMeshAgent*> chasers;
    for (int i = 0; i < 30; ++i) {
        engine::GameObject* go = rt->CreateObject("Chaser " + std::to_string(i));
        // Six columns and five rows, from x -45 to -37.5 and z -8 to 6. Neighbours start at least
        // 1.5 apart, so any crowding found later comes from the chase.
        go->transform()->setPosition({-45.0f + static_cast<float>(i % 6) * 1.5f, 0, -8.0f + static_cast<float>(i / 6) * 3.5f});
        auto* agent = go->AddComponent<NavMeshAgent>();
        // Set after the agent has joined the crowd, so the change has to be passed on to it.
        agent->radius = 0.4f;
        chasers.push_back(agent);
    }
    float closest = std::numeric_limits<float>::max();
    std::vector<glm::vec3> earlier(chasers.size());
    const int frames = 60 * 30;
    glm::vec3 target;
    for (int frame = 0; frame < frames; ++frame) {
        // Down the street and back, weaving between the kerbs.
        const float t = static_cast<float>(frame) / 60.0f;
        // Runs 2 units a second along x, from -30 to just under 30 in the 30 seconds, and swings
        // up to 6 to either side.
        target = {-30 + 2 * t, 0, 6 * std::sin(t * 0.7f)};
        // A new target in every frame is the hard case: an agent that waited for each path to
        // settle before moving would never get going.
        for (NavMeshAgent* a : chasers) a->SetDestination(target);
        rt.Frames(1);
        // Frame 1500 of 1800; the positions noted here are compared with those at the end, five
        // seconds later.
        if (frame == frames - 60 * 5)
            for (size_t i = 0; i < chasers.size(); ++i) earlier[i] = chasers[i]->transform()->position();
        // The first two seconds are not measured, while the chasers leave their starting grid and
        // form a pack.
        if (frame < 60 * 2) continue;
        for (size_t i = 0; i < chasers.size(); ++i)
            for (size_t j = i + 1; j < chasers.size(); ++j)
                closest = std::min(closest, Flat(chasers[i]->transform()->position(), chasers[j]->transform()->position()));
    }
    // Two bodies of radius 0.4 just touch at 0.8. The bound of 0.5 allows some squeezing in the
    // pack but not two agents on one spot.
    EXPECT_GT(closest, 0.5f) << "chasers of radius 0.4 overlapped";
    for (size_t i = 0; i < chasers.size(); ++i) {
        const glm::vec3 p = chasers[i]->transform()->position();
        EXPECT_TRUE(chasers[i]->isOnNavMesh()) << i;
        // Thirty bodies make a pack some metres deep, but nobody is left stuck behind it.
        EXPECT_LT(Flat(p, target), 20) << i;
        // The target covers about 10 units along x in that time, so a chaser that keeps up moves
        // well over 5.
        EXPECT_GT(Flat(p, earlier[i]), 5) << i << " barely moved in the last five seconds";
    }
}

}  // namespace

// A spawn bigger than the crowd makes it bigger, every agent keeping its place and destination;
// a scene that caps its crowd names each agent left out.
TEST(Navigation, TheCrowdGrowsWithItsAgentsAndACappedOneReportsWhoCannotJoin) {
    TestRuntime rt{NavAssets()};
    ASSERT_TRUE(rt->scenes().LoadSceneNow("Street"));
    engine::LogCapture log;
    engine::Navigation& nav = rt->navigation();
    EXPECT_EQ(nav.capacity(), engine::Navigation::kInitialCapacity);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 300; ++i) {
        engine::GameObject* go = rt->CreateObject("Agent " + std::to_string(i));
        // Thirty columns 3 apart and ten rows 0.5 apart, from x -45 to 42 and z -3 to 1.5. The
        // rows stand close, but no frame runs before the checks, so nobody is pushed away.
        go->transform()->setPosition({-45.0f + static_cast<float>(i % 30) * 3, 0, -3.0f + static_cast<float>(i / 30) * 0.5f});
        agents.push_back(go->AddComponent<NavMeshAgent>());
        if (i == 0) {
            // Given while the crowd is still at its first size, so the order has to be carried
            // over when later agents make it grow.
            ASSERT_TRUE(agents[0]->SetDestination({40, 0, 0}));
        }
    }
    EXPECT_GE(nav.capacity(), 300);
    EXPECT_EQ(nav.agentCount(), 300);
    for (NavMeshAgent* a : agents) EXPECT_TRUE(a->isOnNavMesh()) << a->gameObject()->name();
    EXPECT_TRUE(agents[0]->hasPath()) << "the first agent's destination outlived the growth";
    EXPECT_FALSE(log.Contains("crowd is full"));

    for (NavMeshAgent* a : agents) rt->Destroy(a->gameObject());
    // Lets the destroyed agents really leave; otherwise Rebuild would try to fit them into the
    // five places.
    rt.Frames(1);
    auto* settings = rt->CreateObject("Settings")->AddComponent<engine::NavMeshSettings>();
    // Has to be set before Rebuild, which makes the crowd anew and takes its limit from the
    // scene's settings.
    settings->maxAgents = 5;
    ASSERT_TRUE(nav.Rebuild());
    EXPECT_EQ(nav.capacity(), 5);
    std::vector<NavMeshAgent*> capped;
    for (int i = 0; i < 6; ++i) {
        engine::GameObject* go = rt->CreateObject("Capped " + std::to_string(i));
        go->transform()->setPosition({static_cast<float>(i) * 2, 0, 0});
        capped.push_back(go->AddComponent<NavMeshAgent>());
    }
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(capped[static_cast<size_t>(i)]->isOnNavMesh()) << i;
    // Places go in order of creation, so agents 0 to 4 fill the crowd and number 5 is the one left
    // out and named in the log.
    EXPECT_FALSE(capped[5]->isOnNavMesh());
    EXPECT_TRUE(log.Contains("NavMeshAgent on \"Capped 5\": the navigation crowd is full (5 agents"));
}
