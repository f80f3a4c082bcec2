// Long runs that show a leak as memory that grows with the run: every scene of the build list
// loaded and unloaded a few hundred times, then an hour of game time played on the fixed clock
// (the whole story again and again, the player walking and using things along the level
// scripts, both deaths and the restart screen, the bus and the credits, which lead back home).
// Heap in use (malloc's count) and the resident set are printed after a warm-up round and at
// points along each run. Headless by default; with --window every frame is drawn in the window
// build under SDL's offscreen driver, which is far slower (give fewer rounds and hours). The hours
// of play count from the start, the warm-up story among them.
//
//   ./build/bench/bonkeroo_soak [--window WxH] [ROUNDS_OF_LOADS] [HOURS_OF_PLAY]   (default 300 and 1)
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameCommands.h"
#include "app/InputCommands.h"
#include "app/ScriptRunner.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputActions.h"
#include "engine/input/InputBindings.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr int kFps = 60;

double HeapKiB() { return static_cast<double>(mallinfo2().uordblks) / 1024; }
double ResidentKiB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024;
}

struct Row {
    double heap = 0, rss = 0;
};

class Table {
public:
    explicit Table(const char* what) : t0_(std::chrono::steady_clock::now()) {
        std::printf("\n%s\n%-12s %10s %10s %12s %12s %12s %9s %8s\n", what, "point", "loads", "game_h", "heap_KiB",
                    "heap_delta", "rss_KiB", "objects", "wall_s");
    }
    void Print(const char* point, engine::Runtime& rt, long loads) {
        Row now{HeapKiB(), ResidentKiB()};
        if (!started_) start_ = now, started_ = true;
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0_).count();
        std::printf("%-12s %10ld %10.3f %12.1f %+12.1f %12.0f %9zu %8.1f\n", point, loads, rt.time.unscaledTime / 3600,
                    now.heap, now.heap - start_.heap, now.rss, rt.ObjectCount(), wall);
        std::fflush(stdout);
        last_ = now;
    }
    double HeapGrowth() const { return last_.heap - start_.heap; }

private:
    std::chrono::steady_clock::time_point t0_;
    Row start_, last_;
    bool started_ = false;
};

std::unique_ptr<engine::Runtime> MakeRuntime(const std::filesystem::path& data) {
    engine::RuntimeConfig config;
    config.assetsDir = BONKEROO_SOURCE_ASSETS;
    config.soundsDir = BONKEROO_BUILT_SOUNDS;
    config.modelsDir = BONKEROO_BUILT_MODELS;
    config.dataDir = data;
    config.seed = 1;
    auto rt = std::make_unique<engine::Runtime>(config);
    std::vector<std::string> errors;
    engine::InputBindings bindings;
    if (!engine::InputBindings::Load(rt->assets(), bindings, errors) || !rt->strings.Load(rt->assets(), errors)) {
        for (auto& e : errors) std::fprintf(stderr, "bonkeroo_soak: %s\n", e.c_str());
        return nullptr;
    }
    rt->actions().SetBindings(std::move(bindings));
    return rt;
}

// No size: headless.
std::unique_ptr<engine::Platform> MakePlatform(engine::Runtime& rt, glm::ivec2 window) {
    if (window.x <= 0) return std::make_unique<engine::HeadlessPlatform>(kFps);
    engine::sdl::WindowOptions w;
    w.width = window.x;
    w.height = window.y;
    w.vsync = false;
    w.sound = false;
    w.fixedFrameTime = 1.0 / kFps;
    std::string error;
    auto platform = engine::sdl::SdlPlatform::Create(rt, w, error);
    if (!platform) std::fprintf(stderr, "bonkeroo_soak: %s\n", error.c_str());
    return platform;
}

// False once the window was closed (or the run interrupted).
bool Frame(engine::Runtime& rt, engine::Platform& platform) {
    if (!platform.BeginFrame(rt)) return false;
    rt.Step(platform.FrameTime());
    platform.EndFrame(rt);
    return true;
}

// Loads every scene of the build list in turn, each for two frames, `rounds` times over.
bool LoadEverySceneRounds(const std::filesystem::path& data, glm::ivec2 window, int rounds) {
    auto rt = MakeRuntime(data);
    if (!rt) return false;
    auto platform = MakePlatform(*rt, window);
    if (!platform) return false;
    Table table("every scene loaded and unloaded, two frames each");
    long loads = 0;
    auto round = [&] {
        for (const auto& entry : rt->scenes().buildList()) {
            if (!rt->scenes().LoadSceneNow(entry.name) || !Frame(*rt, *platform) || !Frame(*rt, *platform)) {
                std::fprintf(stderr, "bonkeroo_soak: stopped at scene %s, load %ld\n", entry.name.c_str(), loads);
                return false;
            }
            ++loads;
        }
        return true;
    };
    if (!round()) return false;
    table.Print("warm", *rt, loads);
    for (int r = 1; r <= rounds; ++r) {
        if (!round()) return false;
        if (r == rounds) table.Print("end", *rt, loads);
        else if (r % (rounds / 4 > 0 ? rounds / 4 : 1) == 0) table.Print("", *rt, loads);
    }
    std::printf("heap growth after warm-up: %.0f bytes a load\n",
                table.HeapGrowth() * 1024 / static_cast<double>(loads - rt->scenes().buildList().size()));
    return true;
}

// A level script without its closing `quit` (joined, the next one takes over), or only the
// lines before `stop`.
std::string ScriptText(const std::string& name, const std::string& stop = "quit") {
    std::ifstream in(std::string(BONKEROO_SOURCE_DIR) + "/tests/scripts/" + name);
    std::stringstream all;
    std::string line;
    while (std::getline(in, line) && line != "quit" && line != stop) all << line << "\n";
    return all.str();
}

// After a death: a tap on the restart screen brings back the level the game saved.
std::string RestartInto(const std::string& level) {
    return "wait 1\nclick\nuntil-log Restarting saved level: " + level +
           " 2\nuntil-log LevelController set 4\nexpect-scene " + level + "\nwait 1\n";
}

// One story, from the press of a button that leads to the first house (the main menu's new
// game, or the credits' restart) to the credits. Each story is a script of its own, so its log
// capture goes with it; the next one starts with the press, so it sees what the press logs.
std::string Story(const std::string& button) {
    return "button " + button + "\nwait 0.5\nexpect-scene House_1\nwait 1\n" +
           ScriptText("house_one.txt") + "wait 1\n" + ScriptText("outside_1.txt") + "wait 1\n" +
           ScriptText("mart.txt") + "wait 1\n" + ScriptText("outside_2.txt") + "wait 1\n" +
           ScriptText("house_two_caught.txt") + RestartInto("House_2") + ScriptText("house_two_win.txt") + "wait 1\n" +
           ScriptText("outside_3_caught.txt") + RestartInto("Outside_3") + ScriptText("outside_3_bus.txt", "wait 3") +
           "until-log LevelController set 4\n" + ScriptText("bus_ride.txt") + ScriptText("credits.txt", "button RestartButton");
}

// Runs the script to its end; false (with the reason printed) when it fails.
bool Play(engine::Runtime& rt, engine::Platform& platform, const std::string& text, const char* what) {
    app::ScriptRunner script(rt, kFps);
    std::string error;
    if (!script.LoadText(text, error)) {
        std::fprintf(stderr, "bonkeroo_soak: %s: %s\n", what, error.c_str());
        return false;
    }
    for (;;) {
        auto status = script.BeforeFrame();
        if (status == app::ScriptRunner::Status::Failed) {
            std::fprintf(stderr, "bonkeroo_soak: %s at %.1f s of game time: %s\n", what, rt.time.unscaledTime,
                         script.failure().c_str());
            return false;
        }
        if (status != app::ScriptRunner::Status::Running) return true;
        if (!Frame(rt, platform)) {
            std::fprintf(stderr, "bonkeroo_soak: %s: the window was closed\n", what);
            return false;
        }
        script.AfterFrame();
    }
}

bool PlayForHours(const std::filesystem::path& data, glm::ivec2 window, double hours) {
    auto rt = MakeRuntime(data);
    if (!rt) return false;
    auto made = MakePlatform(*rt, window);
    if (!made) return false;
    engine::Platform& platform = *made;
    Table table("the story played over and over on the fixed clock, 60 frames a second");
    if (!rt->scenes().LoadSceneNow(rt->scenes().buildList().front().name)) return false;
    if (!Play(*rt, platform, ScriptText("new_game.txt", "button NewGameButton"), "new game")) return false;
    long loads = 0;
    rt->scenes().sceneLoaded.Subscribe([&loads](engine::Scene, engine::LoadSceneMode) { ++loads; });
    const std::string story = Story("RestartButton");
    long stories = 0;
    if (!Play(*rt, platform, Story("NewGameButton"), "the story")) return false;
    table.Print("warm", *rt, loads);
    const long warmLoads = loads;
    const double goal = hours * 3600;
    const double every = goal / 6;
    double next = rt->time.unscaledTime + every;
    while (rt->time.unscaledTime < goal) {
        if (!Play(*rt, platform, story, "the story")) return false;
        ++stories;
        if (rt->time.unscaledTime >= next && rt->time.unscaledTime < goal) {
            table.Print("", *rt, loads);
            next += every;
        }
    }
    table.Print("end", *rt, loads);
    std::printf("%ld stories after the warm-up; heap growth: %.0f bytes a scene load\n", stories,
                table.HeapGrowth() * 1024 / static_cast<double>(std::max(1L, loads - warmLoads)));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    glm::ivec2 window(0);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--window") {
        if (std::sscanf(args[1].c_str(), "%dx%d", &window.x, &window.y) != 2 || window.x <= 0 || window.y <= 0)
            window = glm::ivec2(-1);
        args.erase(args.begin(), args.begin() + 2);
    }
    const int rounds = args.size() > 0 ? std::atoi(args[0].c_str()) : 300;
    const double hours = args.size() > 1 ? std::atof(args[1].c_str()) : 1.0;
    if (rounds < 1 || !(hours > 0) || window.x < 0 || args.size() > 2) {
        std::fprintf(stderr, "usage: bonkeroo_soak [--window WxH] [ROUNDS_OF_LOADS] [HOURS_OF_PLAY]\n");
        return 2;
    }
    app::RegisterGameCommands();
    app::RegisterInputCommands();
    const auto data = std::filesystem::temp_directory_path() / ("bonkeroo-soak-" + std::to_string(getpid()));
    // Each run its own folder: the loads save levels, and the story starts from no save.
    std::filesystem::create_directories(data / "loads");
    std::filesystem::create_directories(data / "play");
    bool ok = LoadEverySceneRounds(data / "loads", window, rounds) && PlayForHours(data / "play", window, hours);
    std::filesystem::remove_all(data);
    return ok ? 0 : 1;
}
