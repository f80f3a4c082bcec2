#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/input/InputActions.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/player/Player.h"

// One frame of the player walking and looking about in the player test scene: movement, look,
// the interaction ray and the prompt, on top of the rest of the frame.
static void BM_PlayerFrame(benchmark::State& state) {
    engine::RuntimeConfig c;
    c.modelsDir = BONKEROO_BUILT_MODELS;
    c.assetsDir = std::filesystem::path(BONKEROO_TEST_DIR) / "fixtures/player";
    c.fallbackAssetsDirs = {BONKEROO_SOURCE_ASSETS};
    c.dataDir = std::filesystem::temp_directory_path() / "bonkeroo-bench-player";
    engine::Runtime rt(c);
    rt.scenes().LoadSceneNow("PlayerTest");
    rt.Step(1.0 / 60);
    rt.input().FeedMouseButton(0, true);  // the first tap: idle hands over to movement
    rt.Step(1.0 / 60);
    rt.actions().SetAxis("Vertical", 1);
    rt.actions().SetAxis("RotateHorizontal", 0.5f);
    for (auto _ : state) rt.Step(1.0 / 60);
    benchmark::DoNotOptimize(rt.FindObjectOfType<Player>()->transform()->position());
}
BENCHMARK(BM_PlayerFrame)->Unit(benchmark::kMicrosecond);
