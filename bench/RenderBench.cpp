// Frames of the heaviest drawing fixture (a foggy night street: 20 houses a side, trees,
// fences, 16 spot lights, 30 figures; 1,062 shapes) at 1280x720 through the window backend,
// with SDL's offscreen driver (llvmpipe here). Simulation and drawing are timed apart.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "StreetScene.h"

namespace {

struct Street {
    std::filesystem::path data;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::sdl::SdlPlatform> platform;
    std::string error;

    Street() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        data = std::filesystem::temp_directory_path() / ("bonkeroo-bench-" + std::to_string(std::random_device{}()));
        engine::RuntimeConfig c;
        c.modelsDir = BONKEROO_BUILT_MODELS;
        // The render fixture's meshes with the street laid out beside them.
        c.assetsDir = data / "assets";
        std::filesystem::create_directories(c.assetsDir / "scenes");
        std::filesystem::copy(std::filesystem::path(BONKEROO_TEST_DIR) / "fixtures/render/meshes", c.assetsDir / "meshes");
        std::ofstream(c.assetsDir / "build.json") << R"({"scenes": [{"name": "Street", "file": "scenes/Street.json"}]})";
        std::ofstream(c.assetsDir / "scenes/Street.json") << street_scene::Build().dump(1);
        c.dataDir = data;
        rt = std::make_unique<engine::Runtime>(c);
        engine::sdl::WindowOptions w;
        w.vsync = false;
        w.sound = false;
        platform = engine::sdl::SdlPlatform::Create(*rt, w, error);
        if (!platform || !rt->scenes().LoadSceneNow("Street")) return;
        for (int i = 0; i < 10; ++i) Frame();  // shader compilation and glyphs happen here
    }
    ~Street() {
        platform.reset();
        rt.reset();
        std::filesystem::remove_all(data);
    }
    void Frame() {
        platform->BeginFrame(*rt);
        rt->Step(1.0 / 60);
        platform->EndFrame(*rt);
        platform->renderer().Finish();
    }
};

void Skip(benchmark::State& state, const Street& s) {
    state.SkipWithError(("no GL context: " + s.error).c_str());
}

void BM_StreetFrame(benchmark::State& state) {
    Street s;
    if (!s.platform) return Skip(state, s);
    for (auto _ : state) s.Frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawCalls"] = s.platform->renderer().drawCalls();
}

// The runtime's frame without drawing: input, components, sequences, sound.
void BM_StreetSimulation(benchmark::State& state) {
    Street s;
    if (!s.platform) return Skip(state, s);
    s.rt->RemoveSubsystem(&s.platform->renderer());
    for (auto _ : state) {
        s.platform->BeginFrame(*s.rt);
        s.rt->Step(1.0 / 60);
    }
    s.rt->AddSubsystem(&s.platform->renderer());
}

// Drawing alone: gathering the shapes, the 3D and UI passes, the copy to the window.
void BM_StreetDrawing(benchmark::State& state) {
    Street s;
    if (!s.platform) return Skip(state, s);
    for (auto _ : state) {
        s.platform->renderer().Render();
        s.platform->EndFrame(*s.rt);
        s.platform->renderer().Finish();
    }
}

}  // namespace

BENCHMARK(BM_StreetFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StreetSimulation)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StreetDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();
