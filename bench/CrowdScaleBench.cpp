// The third walk's frame at growing crowds, beside the same Detour, DetourCrowd and Bullet calls
// made straight on the libraries: what the engine adds over the work the libraries must do.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/MotherClown.h"
#include "game/levels/OutsideThreeLevelController.h"
#include "game/player/Player.h"
#include "tests/support/CountingAllocator.h"

namespace {

using Clock = std::chrono::steady_clock;

// At 60 steps a second this is ten seconds of play, in which the crowd spreads out or closes in,
// and the measured part is twenty more.
constexpr int kWarmUpFrames = 60 * 10;
constexpr int kMeasuredFrames = 1200;
constexpr float kDt = 1.0f / 60;

// Walking: up and down the street weaving between the kerbs. Bunched: standing still in the
// middle of the street while the crowd closes in.
glm::vec3 PlayerAt(int frame, bool walking) {
    if (!walking) return {0, 0, 30};
    const float t = static_cast<float>(frame) * kDt;
    // `along` runs from 0 to 100 and is folded at 50, so z goes from 5 to 55 and back. At 24
    // seconds it is 60, which folds to 40 and puts the player at z = 45.
    const float along = std::fmod(t * 2.5f, 100.0f);
    return {3 * std::sin(t * 0.7f), 0, 5 + (along < 50 ? along : 100 - along)};
}

struct Percentiles {
    double p50 = 0, p99 = 0;
};

// Takes a copy because it sorts. The list must not be empty. With 1200 samples the median is entry
// 600 and p99 is entry 1188, which leaves eleven slower frames above it.
Percentiles Of(std::vector<double> micros) {
    std::sort(micros.begin(), micros.end());
    return {micros[micros.size() / 2], micros[std::min(micros.size() - 1, micros.size() * 99 / 100)]};
}

std::unique_ptr<engine::Runtime> MakeRuntime() {
    engine::RuntimeConfig c;
    c.assetsDir = BONKEROO_SOURCE_ASSETS;
    c.modelsDir = BONKEROO_BUILT_MODELS;
    c.dataDir = std::filesystem::temp_directory_path() / "bonkeroo-bench-scale";
    std::filesystem::create_directories(c.dataDir);
    return std::make_unique<engine::Runtime>(c);
}

// The street's level with exactly `count` chasing clowns that never kill; their starts and
// speeds are what the raw run copies.
struct GameStreet {
    std::unique_ptr<engine::Runtime> rt = MakeRuntime();
    // These pointers, like `player`, belong to the scene inside `rt` and are good only while that
    // scene is loaded.
    std::vector<MotherClown*> clowns;
    engine::Transform* player = nullptr;

    bool Load(int count) {
        // Every false here ends the benchmark with an error, so a missing scene or level is never
        // measured as an empty street.
        if (!rt->scenes().LoadSceneNow("Outside_3")) return false;
        rt->Step(kDt);
        auto* level = rt->FindObjectOfType<OutsideThreeLevelController>();
        if (!level || !level->player) return false;
        level->triggerClownSpawn->OnTriggerInvoked.Raise();  // the second crowd now, not mid-run
        for (MotherClown* c : rt->FindObjectsOfType<MotherClown>()) clowns.push_back(c);
        // At most one of the two loops does any work: extra clowns are destroyed from the back, or
        // missing ones are made until the number is exact.
        while (static_cast<int>(clowns.size()) > count) {
            rt->Destroy(clowns.back()->gameObject());
            clowns.pop_back();
        }
        const glm::vec3 spawns[] = {{-10, 0, 10}, {10, 0, 10}, {-10, 0, 52}};
        while (static_cast<int>(clowns.size()) < count) {
            const size_t i = clowns.size();
            // Takes the three starting points in turn, moved by up to 2 on each ground axis so
            // clowns don't pile up on one spot. Clown 31 starts near the second, as 31 % 3 is 1.
            const glm::vec3 at = spawns[i % 3] + glm::vec3(rt->random.Range(-2.0f, 2.0f), 0, rt->random.Range(-2.0f, 2.0f));
            auto* clown = rt->Instantiate(*level->clownPrefab, at, glm::quat(1, 0, 0, 0))->GetComponent<MotherClown>();
            clown->fsm.SetCurrentState(MotherClownStateType::CHASING);
            clown->pathController->SetMoveSpeed(rt->random.Range(1.0f, 5.0f));
            clowns.push_back(clown);
        }
        // Done after both loops, so it covers the clowns the level made as well as those added
        // here. A touch that ended the level would spoil the rest of the run.
        for (MotherClown* c : clowns) c->killsYouUponTouch = false;
        player = level->player->transform();
        rt->Step(kDt);
        return true;
    }
    void Frame(int frame, bool walking) {
        // The player moves before the step, so the clowns react to the new place within the same
        // frame. RawStreet::Frame keeps the same order.
        player->setPosition(PlayerAt(frame, walking));
        rt->Step(kDt);
    }
};

// The same street for the libraries alone: the game's navigation mesh, a crowd set up as the
// game's, and a Bullet world holding the scene's boxes, each clown's trigger box and the player.
struct RawStreet {
    // One bit per group, used as both group and mask. A clown's mask leaves out the character
    // group, so clowns never pair with each other and the collision pass doesn't grow with the
    // square of the crowd.
    static constexpr int kCharacterGroup = 1 << 10, kPlayerGroup = 1 << 9, kSceneGroup = 1;

    // Borrowed from the game's runtime, so the GameStreet must outlive this object; the benchmark
    // declares it first for that reason. The crowd below is owned and freed in the destructor.
    const engine::NavMesh* mesh = nullptr;
    dtCrowd* crowd = nullptr;
    // Entry i here, entry i of `clowns` and the crowd's agent i are the same clown. That holds
    // because agents are added in order to an empty crowd and never removed.
    std::vector<dtCrowdAgentParams> params;
    btDefaultCollisionConfiguration config;
    // The order of these members matters: the dispatcher needs the configuration and the world
    // needs all three, and they are destroyed the other way round.
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    // Bullet takes half sizes, so the box is 1.4 by 1.8 by 1. The capsule's 1.0 leaves out its
    // round ends: with a radius of 0.4 it stands 1.8 tall, which is why its centre is kept at 0.9.
    btBoxShape clownBox{btVector3(0.7f, 0.9f, 0.5f)};
    btCapsuleShape playerCapsule{0.4f, 1.0f};
    // Collision objects only point at their shapes, so the shapes are kept here for as long as the
    // world uses them.
    std::vector<std::unique_ptr<btBoxShape>> sceneShapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> clowns;
    btCollisionObject* player = nullptr;
    int overlapsSeen = 0;

    struct PlayerOnly : btBroadphaseAabbCallback {
        int found = 0;
        bool process(const btBroadphaseProxy* p) override {
            // Counts only what carries the player's bit; scene boxes and other clowns in the area
            // are visited but add nothing.
            found += (p->m_collisionFilterGroup & kPlayerGroup) != 0;
            return true;
        }
    };

    ~RawStreet() {
        // The objects would be destroyed before the world, as they are declared after it, so the
        // world has to let go of them first.
        for (auto& o : objects) world.removeCollisionObject(o.get());
        if (crowd) dtFreeCrowd(crowd);
    }

    btCollisionObject* Add(btCollisionShape* shape, const glm::vec3& at, int group, int mask) {
        objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject* o = objects.back().get();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        world.addCollisionObject(o, group, mask);
        return o;
    }

    // Call once, after the game has loaded: it copies the agents' settings, the boxes and the
    // positions as they are at that moment.
    bool Set(GameStreet& game) {
        mesh = game.rt->navigation().mesh();
        if (!mesh) return false;
        crowd = dtAllocCrowd();
        if (!crowd->init(game.rt->navigation().capacity(), 1.0f, mesh->detour())) return false;
        const unsigned char avoidance[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
        for (int i = 0; i < 4; ++i) {
            // Starts from the library's own values for the slot and changes four fields, so the
            // rest stay at their defaults. An agent picks one of these slots through
            // `obstacleAvoidanceType`.
            dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(i);
            p.velBias = 0.5f;
            p.adaptiveDivs = avoidance[i][0];
            p.adaptiveRings = avoidance[i][1];
            p.adaptiveDepth = avoidance[i][2];
            crowd->setObstacleAvoidanceParams(i, &p);
        }
        for (engine::BoxCollider* box : game.rt->FindObjectsOfType<engine::BoxCollider>()) {
            // The clowns' boxes are left out because they are added below as objects that move.
            if (box->GetComponent<MotherClown>() || box->isTrigger) continue;
            const engine::Bounds b = box->bounds();
            // The shape is built from the collider's bounds, which are already placed in the
            // world, so the object needs a position but no rotation.
            sceneShapes.push_back(std::make_unique<btBoxShape>(btVector3(b.extents.x, b.extents.y, b.extents.z)));
            Add(sceneShapes.back().get(), b.center, kSceneGroup, kCharacterGroup | kPlayerGroup);
        }
        player = Add(&playerCapsule, game.player->position() + glm::vec3(0, 0.9f, 0), kPlayerGroup, kCharacterGroup | kSceneGroup);
        for (MotherClown* c : game.clowns) {
            engine::NavMeshAgent* a = c->pathController->Agent();
            dtCrowdAgentParams p{};
            p.radius = a->radius;
            p.height = a->height;
            p.maxAcceleration = a->acceleration;
            p.maxSpeed = a->speed;
            // Both ranges grow with the agent: a radius of 0.5 looks 6 around for neighbours and
            // 15 ahead along its path.
            p.collisionQueryRange = a->radius * 12;
            p.pathOptimizationRange = a->radius * 30;
            p.separationWeight = 2;
            p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                            DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
            // Read from the game, so the quality must be set there before this runs, or the two
            // crowds would steer differently.
            p.obstacleAvoidanceType = static_cast<unsigned char>(game.rt->navigation().avoidanceQuality());
            const glm::vec3 at = c->transform()->position();
            // A negative index means the crowd has no free place.
            if (crowd->addAgent(&at.x, &p) < 0) return false;
            params.push_back(p);
            clowns.push_back(Add(&clownBox, at, kCharacterGroup, kPlayerGroup | kSceneGroup));
        }
        return true;
    }

    void Frame(int frame, bool walking) {
        const glm::vec3 target = PlayerAt(frame, walking);
        player->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(target.x, 0.9f, target.z)));
        // Moving an object doesn't move its box in the broadphase. Without this call the area
        // tests below would still find the player at the last frame's place.
        world.updateSingleAabb(player);
        // Each clown: the 50 m box for the player, then its destination there.
        for (size_t i = 0; i < clowns.size(); ++i) {
            const btVector3 at = clowns[i]->getWorldTransform().getOrigin();
            PlayerOnly found;
            broadphase.aabbTest(at - btVector3(50, 50, 50), at + btVector3(50, 50, 50), found);
            overlapsSeen += found.found;
            const float extents[3] = {1, 1.8f, 1};
            dtPolyRef ref = 0;
            float nearest[3];
            mesh->query()->findNearestPoly(&target.x, extents, &mesh->filter(), &ref, nearest);
            // `ref` stays 0 when no polygon lies within the search box, and the agent then keeps
            // its earlier target.
            if (ref) crowd->requestMoveTarget(static_cast<int>(i), ref, nearest);
            crowd->updateAgentParameters(static_cast<int>(i), &params[i]);
        }
        crowd->update(kDt, nullptr);
        // The crowd has to be updated first, because this copies the new positions and headings
        // into the collision world for the trigger pass.
        for (size_t i = 0; i < clowns.size(); ++i) {
            const dtCrowdAgent* a = crowd->getAgent(static_cast<int>(i));
            // Zero faces along +z and a clown moving along +x gets a quarter turn. One standing
            // still has no velocity and also gets zero.
            const float yaw = std::atan2(a->vel[0], a->vel[2]);
            clowns[i]->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), yaw),
                                                     btVector3(a->npos[0], a->npos[1] + 0.9f, a->npos[2])));
            world.updateSingleAabb(clowns[i]);
        }
        // The trigger pass: the broadphase's pairs, each checked by the shapes.
        world.performDiscreteCollisionDetection();
        overlapsSeen += dispatcher.getNumManifolds();
    }
};

// Arguments: clowns, 1 walking / 0 bunched on the player, and the crowd's avoidance quality
// (the game plays at 2, Good; the lower ones show what the crowd's own steering costs).
void BM_StreetCrowdGameVsLibraries(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool walking = state.range(1) != 0;
    GameStreet game;
    RawStreet raw;
    const bool loaded = game.Load(count);
    // Comes after the load, which creates the street, and before raw.Set, which copies the
    // quality. The `||` below keeps raw.Set from running on a street that didn't load.
    if (loaded) game.rt->navigation().SetAvoidanceQuality(static_cast<engine::AvoidanceQuality>(state.range(2)));
    if (!loaded || !raw.Set(game)) {
        state.SkipWithError("the street did not load");
        return;
    }
    // Both sides are warmed over the same frames, and the measured loop carries on from the last
    // one, so the player never jumps.
    for (int f = 0; f < kWarmUpFrames; ++f) {
        game.Frame(f, walking);
        raw.Frame(f, walking);
    }
    std::vector<double> gameMicros, rawMicros;
    uint64_t allocations = 0;
    for (auto _ : state) {
        // Interleaved, so both see the same share of a busy machine.
        for (int f = kWarmUpFrames; f < kWarmUpFrames + kMeasuredFrames; ++f) {
            auto t0 = Clock::now();
            // Only the game's frame is counted. The two push_back calls, which may allocate, fall
            // outside both the count and the timed spans.
            const uint64_t a0 = counting::Allocations();
            game.Frame(f, walking);
            allocations += counting::Allocations() - a0;
            auto t1 = Clock::now();
            raw.Frame(f, walking);
            auto t2 = Clock::now();
            gameMicros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            rawMicros.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
        }
    }
    const Percentiles g = Of(gameMicros), r = Of(rawMicros);
    state.counters["game_p50_us"] = g.p50;
    state.counters["game_p99_us"] = g.p99;
    state.counters["raw_p50_us"] = r.p50;
    state.counters["raw_p99_us"] = r.p99;
    // A ratio of 1.5 means the engine's frame takes half as long again as the bare library calls.
    state.counters["p50_ratio"] = g.p50 / r.p50;
    state.counters["p99_ratio"] = g.p99 / r.p99;
    // Divides by the frames of one pass, so it is right only while the benchmark runs a single
    // iteration, as registered below.
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / kMeasuredFrames;
    state.counters["agents"] = game.rt->navigation().agentCount();
}
// Twelve runs: four crowd sizes, walking and bunched, at quality 2, then 100 clowns both ways at
// qualities 0 and 1. One iteration already holds 1200 frames, so the counters are the result to
// read and not the time per iteration.
BENCHMARK(BM_StreetCrowdGameVsLibraries)
    ->ArgsProduct({{10, 30, 100, 250}, {1, 0}, {2}})
    ->ArgsProduct({{100}, {1, 0}, {0, 1}})
    ->ArgNames({"clowns", "walking", "avoidance"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
