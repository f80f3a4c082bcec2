/*
 * Times the engine's core loops: component updates, waiting sequences, event calls, and loading
 * and unloading scenes. Each benchmark that needs a runtime writes a small assets folder to the
 * temporary directory, loads scenes from it by name and removes it at the end.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace {
// Does almost nothing per update, so the time measured is mostly the engine's cost of reaching
// each component.
class Ticker : public engine::Component {
public:
    int ticks = 0;

protected:
    void Update() override { ++ticks; }
};

// Sequences are started on a component, and this one adds no work of its own.
class Host : public engine::Component {};

// Loops so the sequence never finishes, however long the benchmark runs.
engine::Sequence WaitLong() {
    while (true) co_await engine::Wait(1000);
}

// An assets folder holding one scene of `objects` objects, each with a transform and a light,
// or with `kit` also a shape and a collider.
std::filesystem::path SceneFolder(int objects, bool kit = false) {
    // A random suffix keeps two runs at the same time from sharing a folder.
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("bonkeroo-bench-" + std::to_string(rd()));
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "build.json") << R"({"scenes": [{"name": "Empty", "file": "scenes/Empty.json"},
        {"name": "Big", "file": "scenes/Big.json"}]})";
    std::ofstream(dir / "scenes/Empty.json") << R"({"objects": []})";
    // Closed when the function returns, so the whole file is on disk before a caller's runtime
    // reads it.
    std::ofstream big(dir / "scenes/Big.json");
    big << "{\"objects\": [";
    for (int i = 0; i < objects; ++i)
        big << (i ? "," : "") << "{\"name\": \"Object" << i << "\", \"position\": [" << i << ", 0, 1], \"rotation\": [0, "
            << i % 360 << ", 0], \"components\": [{\"type\": \"Light\", \"intensity\": 1.5, \"range\": 4}"
            << (kit ? R"(, {"type": "MeshRenderer"}, {"type": "BoxCollider"})" : "") << "]}";
    big << "]}";
    return dir;
}

engine::RuntimeConfig Config(const std::filesystem::path& assets) {
    engine::RuntimeConfig c;
    c.modelsDir = BONKEROO_BUILT_MODELS;
    c.assetsDir = assets;
    c.dataDir = std::filesystem::temp_directory_path() / "bonkeroo-bench-data";
    return c;
}
}  // namespace

static void BM_Update10kComponents(benchmark::State& state) {
    auto dir = SceneFolder(0);
    engine::Runtime rt(Config(dir));
    rt.scenes().LoadSceneNow("Empty");
    for (int i = 0; i < 10000; ++i) rt.CreateObject("t")->AddComponent<Ticker>();
    // One step outside the loop keeps first-frame work out of the figure.
    rt.Step(1.0 / 60);
    for (auto _ : state) rt.Step(1.0 / 60);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Update10kComponents)->Unit(benchmark::kMicrosecond);

static void BM_Resume10kWaitingSequences(benchmark::State& state) {
    auto dir = SceneFolder(0);
    engine::Runtime rt(Config(dir));
    rt.scenes().LoadSceneNow("Empty");
    Host* host = rt.CreateObject("host")->AddComponent<Host>();
    for (int i = 0; i < 10000; ++i) host->StartSequence(WaitLong());
    rt.Step(1.0 / 60);
    // Only the check for due sequences is timed; the loop itself never steps the runtime.
    for (auto _ : state) rt.sequences.ResumeDue();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Resume10kWaitingSequences)->Unit(benchmark::kMicrosecond);

static void BM_Raise100Subscribers(benchmark::State& state) {
    engine::Event<int> e;
    int sum = 0;
    for (int i = 0; i < 100; ++i) e.Subscribe([&sum](int v) { sum += v; });
    for (auto _ : state) e.Raise(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_Raise100Subscribers);

static void BM_Load1000ObjectScene(benchmark::State& state) {
    auto dir = SceneFolder(1000);
    engine::Runtime rt(Config(dir));
    // From the second iteration on, the load is asked for while a big scene is already up.
    for (auto _ : state) {
        rt.scenes().LoadScene("Big");
        rt.scenes().ProcessPendingLoad();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Load1000ObjectScene)->Unit(benchmark::kMillisecond);

// Leaving a big scene for an empty one: every object and component goes at once.
static void BM_UnloadBigScene(benchmark::State& state) {
    auto dir = SceneFolder(static_cast<int>(state.range(0)), true);
    engine::Runtime rt(Config(dir));
    for (auto _ : state) {
        // Building the big scene again is left out of the time; only the switch to the empty one
        // counts.
        state.PauseTiming();
        rt.scenes().LoadSceneNow("Big");
        rt.Step(1.0 / 60);
        state.ResumeTiming();
        rt.scenes().LoadSceneNow("Empty");
    }
    std::filesystem::remove_all(dir);
}
// The count is fixed because the library would otherwise choose it from timed work alone,
// repeating the untimed loads many times over.
BENCHMARK(BM_UnloadBigScene)->Arg(1000)->Arg(4000)->Iterations(5)->Unit(benchmark::kMillisecond);
