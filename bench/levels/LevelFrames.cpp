// Frame times along each level's scripted path, in the window build at a chosen size under
// SDL's offscreen driver: every frame is timed from input to a finished picture (glFinish),
// the first frames of a level (shader compilation) left out. Prints one table row a level.
//
//   LP_NUM_THREADS=2 ./build/bench/bonkeroo_level_frames [WIDTHxHEIGHT] [LEVEL...]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameCommands.h"
#include "app/InputCommands.h"
#include "app/ScriptRunner.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputBindings.h"
#include "engine/scene/SceneManager.h"

namespace {

// The start differs from the measured scene when the script has to get there first: the MainMenu
// run begins in Boot, and its Boot frames are not counted.
struct Level {
    const char* scene;  // the level measured
    const char* script;  // from the source tree's root
    const char* start;   // where the script begins
};

// Each level with the play script that walks its story from arrival to the way out.
constexpr Level kLevels[] = {
    {"MainMenu", "tests/scripts/new_game.txt", "Boot"},
    {"House_1", "tests/scripts/house_one.txt", "House_1"},
    {"Outside_1", "tests/scripts/outside_1.txt", "Outside_1"},
    {"Mart_1", "tests/scripts/mart.txt", "Mart_1"},
    {"Outside_2", "tests/scripts/outside_2.txt", "Outside_2"},
    {"House_2", "tests/scripts/house_two_win.txt", "House_2"},
    {"Outside_3", "tests/scripts/outside_3_bus.txt", "Outside_3"},
    {"Bus", "tests/scripts/bus_ride.txt", "Bus"},
    {"Credits", "bench/levels/credits_roll.txt", "Credits"},
    {"Restart", "tests/scripts/restart_screen.txt", "Restart"},
};
constexpr int kWarmUpFrames = 10;

struct Row {
    std::string level;
    size_t frames = 0;
    double median = 0, p95 = 0, worst = 0;
};

// Sorts its own copy, so the caller's samples stay in frame order. The rank is rounded to the
// nearest index, not interpolated: 21 samples at q 0.95 give 19.5, cut to index 19, the second
// slowest; 4 samples at q 0.5 give index 2, the upper of the middle pair.
double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

// Each call builds a new runtime, script and platform, so no scene or script state carries over
// between levels. The row is written only on success.
bool Measure(const Level& level, glm::ivec2 size, Row& row, std::string& error) {
    auto data = std::filesystem::temp_directory_path() / ("bonkeroo-levels-" + std::to_string(std::rand()));
    engine::RuntimeConfig config;
    config.assetsDir = BONKEROO_SOURCE_ASSETS;
    config.soundsDir = BONKEROO_BUILT_SOUNDS;
    config.modelsDir = BONKEROO_BUILT_MODELS;
    config.dataDir = data;
    auto rt = std::make_unique<engine::Runtime>(config);
    engine::InputBindings bindings;
    std::vector<std::string> errors;
    if (!engine::InputBindings::Load(rt->assets(), bindings, errors)) {
        error = "input bindings";
        return false;
    }
    rt->actions().SetBindings(std::move(bindings));
    app::ScriptRunner script(*rt, 60);
    if (!script.LoadFile(std::string(BONKEROO_SOURCE_DIR) + "/" + level.script, error)) return false;
    engine::sdl::WindowOptions w;
    w.width = size.x;
    w.height = size.y;
    // With vsync on, a frame could include the wait for the display, and the times would no longer
    // show the work done.
    w.vsync = false;
    w.sound = false;
    // Game time advances 1/60 s a frame however long the frame really took, at the rate the script
    // runner was given, so a slow machine plays the same path as a fast one.
    w.fixedFrameTime = 1.0 / 60;
    auto platform = engine::sdl::SdlPlatform::Create(*rt, w, error);
    if (!platform) return false;
    if (!rt->scenes().LoadSceneNow(level.start)) {
        error = std::string("no scene ") + level.start;
        return false;
    }
    std::vector<double> ms;
    int seen = 0;
    while (!rt->quitRequested()) {
        if (script.BeforeFrame() != app::ScriptRunner::Status::Running) break;
        auto t0 = std::chrono::steady_clock::now();
        if (!platform->BeginFrame(*rt)) break;
        rt->Step(platform->FrameTime());
        platform->EndFrame(*rt);
        // GL may queue its commands and return early; without this wait the clock would stop
        // before the picture is drawn.
        platform->renderer().Finish();
        auto t1 = std::chrono::steady_clock::now();
        script.AfterFrame();
        // The story goes on into the next level: only this level's frames count.
        if (rt->scenes().activeScene().name != level.scene) {
            // While seen is still 0 the level has not been reached, so the run goes on; once past
            // the warm-up, leaving the level ends the measurement.
            if (seen > kWarmUpFrames) break;
            continue;
        }
        // Frames 1 to 10 only raise the count; the 11th is the first one kept.
        if (++seen > kWarmUpFrames) ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    // The platform was created on the runtime, so it goes first; the folder is removed only after
    // the runtime using it is gone.
    platform.reset();
    rt.reset();
    std::filesystem::remove_all(data);
    row = {level.scene, ms.size(), Percentile(ms, 0.5), Percentile(ms, 0.95), Percentile(ms, 1.0)};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The last argument 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    glm::ivec2 size(1280, 720);
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        int x = 0, y = 0;
        // An argument such as 1920x1080 sets the size, the last one winning; anything else is
        // taken as a scene name to measure.
        if (std::sscanf(argv[i], "%dx%d", &x, &y) == 2) size = {x, y};
        else only.push_back(argv[i]);
    }
    app::RegisterGameCommands();
    app::RegisterInputCommands();
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("frame times at %dx%d, LP_NUM_THREADS=%s (ms)\n", size.x, size.y, threads ? threads : "unset");
    std::printf("%-10s %7s %8s %8s %8s %8s\n", "level", "frames", "median", "p95", "worst", "fps@p95");
    int failed = 0;
    for (const Level& level : kLevels) {
        if (!only.empty() && std::find(only.begin(), only.end(), level.scene) == only.end()) continue;
        Row row;
        std::string error;
        if (!Measure(level, size, row, error)) {
            std::printf("%-10s failed: %s\n", level.scene, error.c_str());
            ++failed;
            continue;
        }
        // The last column turns the p95 time into a rate: 8 ms gives 125. With no samples p95 is
        // 0, and the guard avoids dividing by it.
        std::printf("%-10s %7zu %8.2f %8.2f %8.2f %8.0f\n", row.level.c_str(), row.frames, row.median, row.p95, row.worst,
                    row.p95 > 0 ? 1000.0 / row.p95 : 0.0);
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}
