// Navigation costs: one frame of thirty chasers on a street, and building a large mesh.
#include <benchmark/benchmark.h>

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

namespace {

// A 100 x 20 street with parked cars, kiosks and lamp posts along both kerbs.
engine::NavGeometry Street() {
    engine::NavGeometry g;
    // Centred at y = -0.25 and 0.5 thick, the slab has its top at y = 0, the height at which the
    // chasers start and their target moves.
    g.walkable.push_back(engine::AxisBox({0, -0.25f, 0}, {100, 0.5f, 20}));
    for (int i = 0; i < 10; ++i) {
        // Cars stand 10 apart on alternating sides, each followed 5 further on by a thin post on
        // the opposite side: i = 0 puts a car at x = -45, z = -6 and its post at x = -40, z = 8.5.
        const float x = -45.0f + static_cast<float>(i) * 10;
        g.obstacles.push_back(engine::AxisBox({x, 0.75f, (i % 2) ? 6.0f : -6.0f}, {4, 1.5f, 2}));
        g.obstacles.push_back(engine::AxisBox({x + 5, 2, (i % 2) ? -8.5f : 8.5f}, {0.3f, 4, 0.3f}));
    }
    return g;
}

// A 100 x 100 yard with a 6 x 6 grid of sheds.
engine::NavGeometry Yard() {
    engine::NavGeometry g;
    g.walkable.push_back(engine::AxisBox({0, -0.25f, 0}, {100, 0.5f, 100}));
    // Centres run from -40 to 40 in steps of 16, leaving lanes 11 wide between sheds along x and
    // 13 along z.
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            g.obstacles.push_back(engine::AxisBox({-40.0f + 16 * i, 1.5f, -40.0f + 16 * j}, {5, 3, 3}));
    return g;
}

std::unique_ptr<engine::Runtime> MakeRuntime() {
    engine::RuntimeConfig c;
    c.modelsDir = BONKEROO_BUILT_MODELS;
    c.assetsDir = BONKEROO_SOURCE_ASSETS;
    c.dataDir = std::filesystem::temp_directory_path() / "bonkeroo-bench-nav";
    std::filesystem::create_directories(c.dataDir);
    return std::make_unique<engine::Runtime>(c);
}

// The target runs from x = -30 towards 30 in 30 seconds, then fmod drops it back to -30. That jump
// comes at frame 1800; with 480 warm-up frames it lands inside the timed run, so the samples
// include the whole pack turning round.
glm::vec3 Quarry(int frame) {
    const float t = static_cast<float>(frame) / 60.0f;
    return {-30 + 2 * std::fmod(t, 30.0f), 0, 6 * std::sin(t * 0.7f)};
}

// One frame of thirty agents re-aimed at a moving player and stepped by the crowd, after they
// have bunched up behind it. Argument: the avoidance quality.
void BM_ThirtyChasersFrame(benchmark::State& state) {
    auto rt = MakeRuntime();
    engine::Navigation& nav = rt->navigation();
    nav.SetAvoidanceQuality(static_cast<engine::AvoidanceQuality>(state.range(0)));
    if (!nav.Build(Street(), engine::NavBuildSettings{})) {
        state.SkipWithError("no mesh");
        return;
    }
    std::vector<engine::NavMeshAgent*> chasers;
    for (int i = 0; i < 30; ++i) {
        engine::GameObject* go = rt->CreateObject("Chaser " + std::to_string(i));
        // Six columns by five rows, the row coming from integer division: i = 7 is column 1, row
        // 1, at x = -43.5, z = -4.5.
        go->transform()->setPosition({-45.0f + static_cast<float>(i % 6) * 1.5f, 0, -8.0f + static_cast<float>(i / 6) * 3.5f});
        auto* a = go->AddComponent<engine::NavMeshAgent>();
        a->radius = 0.4f;
        chasers.push_back(a);
    }
    int frame = 0;
    auto step = [&] {
        // Computed once per step, so all the chasers share one target and the frame counter
        // advances once.
        const glm::vec3 target = Quarry(frame++);
        for (auto* a : chasers) a->SetDestination(target);
        rt->Step(1.0 / 60);
    };
    for (int i = 0; i < 60 * 8; ++i) step();
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        // The elapsed time is taken before push_back can grow the vector, so reallocation stays
        // out of the percentiles.
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    // With 1800 samples this reads index 1782 of the sorted times, leaving 17 slower frames above
    // it.
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}
// The fixed count gives each quality the same stretch of the target's path, so their percentiles
// can be compared.
BENCHMARK(BM_ThirtyChasersFrame)->DenseRange(0, 3)->Iterations(1800)->Unit(benchmark::kMicrosecond);

void BM_BuildYard100x100(benchmark::State& state) {
    // Geometry and settings are prepared outside the loop, so only the mesh build and the release
    // of its result are timed.
    const engine::NavGeometry yard = Yard();
    const engine::NavBuildSettings settings;
    for (auto _ : state) {
        std::string error;
        auto mesh = engine::NavMesh::Build(yard, settings, error);
        if (!mesh) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(mesh.get());
    }
}
BENCHMARK(BM_BuildYard100x100)->Unit(benchmark::kMillisecond);

}  // namespace
