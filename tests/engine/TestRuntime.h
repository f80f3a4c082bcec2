#pragma once
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"

// A runtime on the controlled clock, with its own empty data folder, over an assets folder
// (the test fixtures by default, or the game's real assets).
class TestRuntime {
public:
    static std::filesystem::path FixtureAssets() { return std::filesystem::path(BONKEROO_TEST_DIR) / "fixtures/assets"; }
    static std::filesystem::path GameAssets() { return std::filesystem::path(BONKEROO_TEST_DIR) / "../assets"; }

    explicit TestRuntime(std::filesystem::path assets = FixtureAssets(), int fps = 60, bool dev = false)
        : dataDir_(MakeTempDir()), fps_(fps) {
        engine::RuntimeConfig c;
        // Test folders lean on the game's own assets for anything they do not hold.
        if (assets != GameAssets()) c.fallbackAssetsDirs.push_back(GameAssets());
        c.assetsDir = std::move(assets);
        c.dataDir = dataDir_;
        c.modelsDir = BONKEROO_BUILT_MODELS;
        c.devMode = dev;
        rt_ = std::make_unique<engine::Runtime>(c);
    }
    ~TestRuntime() {
        rt_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    engine::Runtime& rt() { return *rt_; }
    engine::Runtime* operator->() { return rt_.get(); }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    double dt() const { return 1.0 / fps_; }

    // Lookups a test cannot go on without: a missing one ends the test with its name, not a crash.
    engine::GameObject* Must(std::string_view nameOrPath) {
        engine::GameObject* go = rt_->Find(nameOrPath);
        if (!go) throw std::runtime_error("no object \"" + std::string(nameOrPath) + "\" in the scene");
        return go;
    }
    template <class T>
    T* MustFind(bool includeInactive = false) {
        T* c = rt_->FindObjectOfType<T>(includeInactive);
        if (!c) throw std::runtime_error("no component of the asked type in the scene");
        return c;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt_->Step(dt());
    }
    // Runs frames until `seconds` of real time have passed (rounded to whole frames).
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * fps_ + 0.5)); }
    // Re-creates the runtime over the same data folder (a new run of the game).
    void Restart() {
        auto c = rt_->config();
        rt_.reset();
        rt_ = std::make_unique<engine::Runtime>(c);
    }

    static std::filesystem::path MakeTempDir() {
        std::random_device rd;
        auto dir = std::filesystem::temp_directory_path() / ("bonkeroo-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        return dir;
    }

private:
    std::filesystem::path dataDir_;
    int fps_;
    std::unique_ptr<engine::Runtime> rt_;
};
