// Physics costs: a burst of ray casts through a cluttered room, trigger bookkeeping for a level
// full of volumes with characters walking through them, the capsule mover and a box overlap.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

std::unique_ptr<engine::Runtime> MakeRuntime() {
    engine::RuntimeConfig c;
    c.modelsDir = BONKEROO_BUILT_MODELS;
    c.assetsDir = BONKEROO_SOURCE_ASSETS;
    c.dataDir = std::filesystem::temp_directory_path() / "bonkeroo-bench-physics";
    std::filesystem::create_directories(c.dataDir);
    return std::make_unique<engine::Runtime>(c);
}

engine::BoxCollider* AddBox(engine::Runtime& rt, glm::vec3 at, glm::vec3 size, bool trigger) {
    engine::GameObject* go = rt.CreateObject("box");
    go->transform()->setPosition(at);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

// 100,000 rays of 10 units from random points in random directions, 500 boxes in a 50 x 50
// room; one iteration is the whole burst.
void BM_Raycast100kThrough500Boxes(benchmark::State& state) {
    auto rt = MakeRuntime();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-25, 25), up(0, 4), size(0.3f, 2);
    for (int i = 0; i < 500; ++i) AddBox(*rt, {across(rng), up(rng), across(rng)}, {size(rng), size(rng), size(rng)}, false);
    std::normal_distribution<float> dir(0, 1);
    struct Ray {
        glm::vec3 origin, direction;
    };
    std::vector<Ray> rays(100000);
    for (auto& r : rays) r = {{across(rng), up(rng), across(rng)}, {dir(rng), dir(rng), dir(rng)}};
    engine::PhysicsWorld& physics = rt->physics();
    size_t hits = 0;
    for (auto _ : state) {
        for (auto& r : rays) hits += physics.Raycast(r.origin, r.direction, 10).has_value();
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rays.size()));
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations() * rays.size());
}
BENCHMARK(BM_Raycast100kThrough500Boxes)->Unit(benchmark::kMillisecond);

// 1,000 trigger volumes on a 100 x 100 grid and 50 capsules walking in circles through them;
// one iteration moves every capsule and runs one fixed step's trigger pass.
void BM_TriggerStep1000VolumesFiftyMovers(benchmark::State& state) {
    auto rt = MakeRuntime();
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 25; ++j)
            AddBox(*rt, {-50 + 2.5f * static_cast<float>(i), 1, -50 + 4.0f * static_cast<float>(j)}, {1.5f, 2, 2.5f}, true);
    std::vector<engine::Transform*> movers;
    for (int i = 0; i < 50; ++i) {
        engine::GameObject* go = rt->CreateObject("walker");
        go->transform()->setPosition({-45 + 1.8f * static_cast<float>(i), 1, 0});
        go->AddComponent<engine::CapsuleCollider>();
        movers.push_back(go->transform());
    }
    engine::PhysicsWorld& physics = rt->physics();
    float angle = 0;
    for (auto _ : state) {
        angle += 0.02f;
        for (size_t i = 0; i < movers.size(); ++i) {
            float a = angle + static_cast<float>(i);
            movers[i]->Translate({0.15f * std::cos(a), 0, 0.15f * std::sin(a)});
        }
        physics.FixedStep();
    }
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
}
BENCHMARK(BM_TriggerStep1000VolumesFiftyMovers)->Unit(benchmark::kMicrosecond);

// One walking step of the capsule mover with gravity, on a floor among 500 boxes, sliding
// along whatever it meets; and one box overlap query of a detector's size in the same room.
void BM_MoverStepAmong500Boxes(benchmark::State& state) {
    auto rt = MakeRuntime();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> across(-25, 25), size(0.3f, 2);
    AddBox(*rt, {0, -0.5f, 0}, {60, 1, 60}, false);
    for (int i = 0; i < 500; ++i) AddBox(*rt, {across(rng), 0.5f, across(rng)}, {size(rng), 1, size(rng)}, false);
    engine::GameObject* go = rt->CreateObject("player");
    go->transform()->setPosition({0, 1.2f, 0});
    auto* cc = go->AddComponent<engine::CharacterController>();
    float angle = 0;
    for (auto _ : state) {
        angle += 0.01f;
        cc->Move({0.1f * std::cos(angle), -0.01f, 0.1f * std::sin(angle)});
    }
    state.counters["grounded"] = cc->isGrounded();
}
BENCHMARK(BM_MoverStepAmong500Boxes)->Unit(benchmark::kMicrosecond);

void BM_OverlapBoxAmong500Boxes(benchmark::State& state) {
    auto rt = MakeRuntime();
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> across(-25, 25), size(0.3f, 2);
    for (int i = 0; i < 500; ++i) AddBox(*rt, {across(rng), 0.5f, across(rng)}, {size(rng), 1, size(rng)}, false);
    size_t found = 0;
    for (auto _ : state) found += rt->physics().OverlapBox({0, 1, 0}, {8, 8, 8}).size();
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapBoxAmong500Boxes)->Unit(benchmark::kMicrosecond);

}  // namespace
