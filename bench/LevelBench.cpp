// Every level of the build list: the load (asked for until its first frame has run) and a
// steady frame once it has settled, with the heap allocations each makes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/MotherClown.h"
#include "tests/support/CountingAllocator.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kDt = 1.0 / 60;

std::unique_ptr<engine::Runtime> MakeRuntime() {
    engine::RuntimeConfig c;
    c.assetsDir = BONKEROO_SOURCE_ASSETS;
    c.modelsDir = BONKEROO_BUILT_MODELS;
    c.dataDir = std::filesystem::temp_directory_path() / "bonkeroo-bench-levels";
    std::filesystem::create_directories(c.dataDir);
    return std::make_unique<engine::Runtime>(c);
}

std::vector<std::string> Levels() {
    auto rt = MakeRuntime();
    std::vector<std::string> names;
    for (const auto& entry : rt->scenes().buildList()) names.push_back(entry.name);
    return names;
}

double Micros(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); }

// From the request (made during a frame, carried out at its end) to the end of the first frame
// of the new level. Argument: the build index.
void BM_LevelLoad(benchmark::State& state) {
    const std::string name = Levels()[static_cast<size_t>(state.range(0))];
    state.SetLabel(name);
    auto rt = MakeRuntime();
    rt->scenes().LoadSceneNow("Boot");
    rt->Step(kDt);
    std::vector<double> micros;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        rt->scenes().LoadScene(name);
        rt->Step(kDt);
        rt->Step(kDt);
        micros.push_back(Micros(t0, Clock::now()));
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_ms"] = micros[micros.size() / 2] / 1000;
}
BENCHMARK(BM_LevelLoad)->DenseRange(0, 10)->Iterations(7)->Unit(benchmark::kMillisecond);

// Ten seconds in, the player standing where the level put it; clowns reach it but do not kill,
// so the street stays the street. The label says when the level's own script moved on to
// another scene. Argument: the build index.
void BM_SteadyFrame(benchmark::State& state) {
    const std::string name = Levels()[static_cast<size_t>(state.range(0))];
    state.SetLabel(name);
    auto rt = MakeRuntime();
    if (!rt->scenes().LoadSceneNow(name)) {
        state.SkipWithError("the level did not load");
        return;
    }
    for (int i = 0; i < 600; ++i) {
        rt->Step(kDt);
        for (MotherClown* clown : rt->FindObjectsOfType<MotherClown>(true)) clown->killsYouUponTouch = false;
    }
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(state.max_iterations));
    uint64_t allocations = 0, worst = 0, frames = 0;
    for (auto _ : state) {
        const uint64_t a0 = counting::Allocations();
        const auto t0 = Clock::now();
        rt->Step(kDt);
        micros.push_back(Micros(t0, Clock::now()));
        const uint64_t made = counting::Allocations() - a0;
        allocations += made;
        worst = std::max(worst, made);
        ++frames;
    }
    if (rt->scenes().activeScene().name != name) state.SetLabel(name + " (now " + rt->scenes().activeScene().name + ")");
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["allocs_worst"] = static_cast<double>(worst);
    state.counters["objects"] = static_cast<double>(rt->ObjectCount());
}
BENCHMARK(BM_SteadyFrame)->DenseRange(0, 10)->Iterations(1200)->Unit(benchmark::kMicrosecond);

}  // namespace
