// One frame of the third walk's crowd: thirty mother-clowns chasing the player down a street.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "game/characters/MotherClown.h"
#include "game/player/Player.h"

namespace {

std::unique_ptr<engine::Runtime> MakeRuntime() {
    engine::RuntimeConfig c;
    c.modelsDir = BONKEROO_BUILT_MODELS;
    c.assetsDir = std::filesystem::path(BONKEROO_TEST_DIR) / "fixtures/characters";
    c.fallbackAssetsDirs.push_back(BONKEROO_SOURCE_ASSETS);
    c.dataDir = std::filesystem::temp_directory_path() / "bonkeroo-bench-clowns";
    std::filesystem::create_directories(c.dataDir);
    return std::make_unique<engine::Runtime>(c);
}

// The player walks up and down the street, weaving between the kerbs.
glm::vec3 Walk(int frame) {
    const float t = static_cast<float>(frame) / 60.0f;
    return {-30 + 2 * std::fmod(t, 30.0f), 0, 6 * std::sin(t * 0.7f)};
}

// The whole frame (each clown's detector box and destination, the crowd, the hit volumes'
// trigger pass, animators) after the pack has caught up. Argument: the avoidance quality.
void BM_ThirtyMotherClownsChasing(benchmark::State& state) {
    auto rt = MakeRuntime();
    if (!rt->scenes().LoadSceneNow("Street")) {
        state.SkipWithError("no street scene");
        return;
    }
    rt->navigation().SetAvoidanceQuality(static_cast<engine::AvoidanceQuality>(state.range(0)));
    std::string error;
    auto tmpl = rt->assets().Get<engine::TemplateAsset>("MotherClown", error);
    engine::Transform* spawns = rt->Find("Spawns")->transform();
    std::vector<MotherClown*> clowns;
    for (engine::Transform* spawn : spawns->children()) {
        engine::GameObject* go = rt->Instantiate(*tmpl, spawn->position(), glm::quat(1, 0, 0, 0));
        auto* clown = go->GetComponent<MotherClown>();
        clown->killsYouUponTouch = false;  // the pack stays whole however close it gets
        clown->fsm.SetCurrentState(MotherClownStateType::CHASING);
        clown->pathController->SetMoveSpeed(rt->random.Range(1.5f, 3.0f));
        clowns.push_back(clown);
    }
    engine::Transform* player = rt->FindObjectOfType<Player>()->transform();
    int frame = 0;
    auto step = [&] {
        player->setPosition(Walk(frame++));
        rt->Step(1.0 / 60);
    };
    for (int i = 0; i < 60 * 8; ++i) step();
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    // How tightly the pack bunched: the closest two clowns at the end.
    float closest = 1e9f;
    for (size_t i = 0; i < clowns.size(); ++i)
        for (size_t j = i + 1; j < clowns.size(); ++j)
            closest = std::min(closest, glm::distance(clowns[i]->transform()->position(), clowns[j]->transform()->position()));
    float behind = 0;
    for (MotherClown* c : clowns) behind += glm::distance(c->transform()->position(), player->position());
    state.counters["mean_behind_m"] = behind / static_cast<float>(clowns.size());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["closest_m"] = closest;
    state.counters["agents"] = rt->navigation().agentCount();
}
BENCHMARK(BM_ThirtyMotherClownsChasing)->DenseRange(0, 3)->Iterations(1800)->Unit(benchmark::kMicrosecond);

}  // namespace
