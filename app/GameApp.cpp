/*
 * Runs one session of the game from parsed options and returns the process exit status. RunGame
 * settles the asset, sound, model and data folders first, because the Runtime is built from them,
 * then lays the saved and command-line display wishes over it. The listing and checking modes
 * return before a window is opened. Otherwise bindings, script, platform, language and first scene
 * are set up in that order, each able to end the run with status 2, and the frame loop follows.
 */
#include "app/GameApp.h"
#include <algorithm>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/GameCommands.h"
#include "app/InputCommands.h"
#include "app/ScriptRunner.h"
#include "engine/backends/sdl/SdlLocale.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputActions.h"
#include "engine/input/PlayerBindings.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/GameSettings.h"

namespace app {

namespace {
// BONKEROO_ASSETS wins unchecked when set and not empty. Otherwise the search starts from the
// executable: /usr/bin/bonkeroo tries /usr/bin/assets, then /usr/share/bonkeroo/assets. A folder
// counts only if it holds build.json, so an unrelated assets folder is passed over. If neither
// fits, or the /proc link cannot be read, the path compiled in is used.
std::filesystem::path GameAssets() {
    if (const char* env = std::getenv("BONKEROO_ASSETS"); env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (auto candidate : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "share/bonkeroo/assets"})
            if (std::filesystem::exists(candidate / "build.json")) return candidate;
    }
    return BONKEROO_SOURCE_ASSETS;
}

// The clips the sound tool built: beside the executable when installed, else the build tree.
std::filesystem::path FindSounds() {
    if (const char* env = std::getenv("BONKEROO_SOUNDS"); env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // A failed link read leaves exe empty, so ec is tested first; without that, "sounds" would be
    // looked up relative to the working directory.
    if (!ec && std::filesystem::is_directory(exe.parent_path() / "sounds")) return exe.parent_path() / "sounds";
    return BONKEROO_BUILT_SOUNDS;
}

// The models the model tool built: beside the executable when installed, else the build tree.
std::filesystem::path FindModels() {
    if (const char* env = std::getenv("BONKEROO_MODELS"); env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && std::filesystem::is_directory(exe.parent_path() / "models")) return exe.parent_path() / "models";
    return BONKEROO_BUILT_MODELS;
}

int ListScenes(engine::Runtime& rt) {
    const auto& list = rt.scenes().buildList();
    for (size_t i = 0; i < list.size(); ++i) std::printf("%zu %s\n", i, list[i].name.c_str());
    // An empty build list counts as a failure, so the caller can tell it from a real listing by
    // status alone.
    return list.empty() ? 1 : 0;
}

int CheckScenes(engine::Runtime& rt) {
    int bad = 0;
    for (auto& entry : rt.scenes().buildList()) {
        // Fresh for each scene, so one scene's messages are not printed again under the next.
        std::vector<std::string> errors;
        if (rt.scenes().CheckScene(entry.name, errors)) {
            std::printf("ok   %s\n", entry.name.c_str());
            continue;
        }
        ++bad;
        std::printf("FAIL %s\n", entry.name.c_str());
        for (auto& e : errors) std::printf("     %s\n", e.c_str());
    }
    return bad == 0 ? 0 : 1;
}

// Copies rt.display into the window options, so saved and command-line display settings must
// already be applied. Headless is tested first and therefore wins over a script. RunGame takes a
// null result as failure and prints error.
std::unique_ptr<engine::Platform> MakePlatform(engine::Runtime& rt, const Options& o, std::string& error) {
    if (o.headless) return std::make_unique<engine::HeadlessPlatform>(o.fps);
    engine::sdl::WindowOptions window;
    window.fullscreen = rt.display.fullscreen;
    window.width = rt.display.windowSize.x;
    window.height = rt.display.windowSize.y;
    window.gles = o.gles;
    // A scripted run in a window advances by a fixed step instead of real time: at 60 fps each
    // frame counts as 1/60 s, however long it took to draw.
    if (!o.script.empty()) window.fixedFrameTime = 1.0 / o.fps;
    return engine::sdl::SdlPlatform::Create(rt, window, error);
}
// The command line, then the saved choice, then the system's language; a run that plays by
// itself (headless or scripted) never asks the system, so its expectations hold anywhere.
int ChooseLanguage(engine::Runtime& rt, const Options& o) {
    std::vector<std::string> errors;
    if (!rt.strings.Load(rt.assets(), errors)) {
        for (auto& e : errors) std::fprintf(stderr, "bonkeroo: %s\n", e.c_str());
        std::fprintf(stderr, "bonkeroo: the string tables cannot be used; not starting\n");
        return 2;
    }
    std::string code = o.language;
    // Only a code from the command line is checked here and can stop the start. A saved code that
    // SetLanguage turns down is passed over without ending the run.
    if (!code.empty() && !rt.strings.Has(code)) {
        std::string offered;
        for (auto& l : rt.strings.languages()) offered += (offered.empty() ? "" : ", ") + l.code;
        std::fprintf(stderr, "bonkeroo: no language \"%s\" (there are %s)\n%s", code.c_str(), offered.c_str(),
                     Usage().c_str());
        return 2;
    }
    if (code.empty()) code = GameSettings::Language();
    // The system's preference is used only if it equals the tables' source language; any other
    // preference gives "en". In a headless or scripted run with nothing chosen, code stays empty
    // and SetLanguage is not called.
    if (code.empty() && !o.headless && o.script.empty())
        code = engine::sdl::PreferredLanguage() == rt.strings.sourceLanguage() ? rt.strings.sourceLanguage() : "en";
    if (!code.empty() && rt.strings.SetLanguage(code)) engine::Log::Info("Language: " + code);
    return 0;
}
}  // namespace

int RunGame(const Options& o) {
    int console = engine::AddConsoleSink();
    if (!o.logFile.empty()) engine::AddFileSink(o.logFile);

    engine::RuntimeConfig config;
    // Folders given on the command line come first; the game's own assets fill in the rest.
    config.assetsDir = GameAssets();
    // The first folder given becomes the main one and the game's own moves to the end of the
    // fallbacks: "--assets A --assets B" gives A as assetsDir, then B, then the game's assets.
    if (!o.assetsDirs.empty()) {
        config.fallbackAssetsDirs.push_back(config.assetsDir);
        config.assetsDir = o.assetsDirs.front();
        config.fallbackAssetsDirs.insert(config.fallbackAssetsDirs.begin(), o.assetsDirs.begin() + 1, o.assetsDirs.end());
    }
    config.dataDir = o.dataDir.empty() ? engine::DefaultDataDir("Bonkeroo") : std::filesystem::path(o.dataDir);
    config.soundsDir = FindSounds();
    config.modelsDir = FindModels();
    config.devMode = o.dev;
    if (o.seed) config.seed = *o.seed;
    engine::Runtime rt(config);
    // The saved window wishes, unless this command line says otherwise.
    GameSettings::ApplyDisplay();
    // The flag can only switch fullscreen on; without it the saved setting stands. Both overrides
    // must come after ApplyDisplay, or the saved values would replace them.
    if (o.fullscreen) rt.display.fullscreen = true;
    if (o.window) rt.display.windowSize = *o.window;

    // The console sink is removed so that later log lines do not mix with the listing.
    if (o.listScenes) {
        engine::Log::RemoveSink(console);
        return ListScenes(rt);
    }
    if (o.checkScenes) return CheckScenes(rt);

    // Half-configured controls would leave the player stuck: refuse to start instead.
    engine::InputBindings bindings;
    std::vector<std::string> bindingErrors;
    if (!engine::InputBindings::Load(rt.assets(), bindings, bindingErrors)) {
        for (auto& e : bindingErrors) std::fprintf(stderr, "bonkeroo: %s\n", e.c_str());
        std::fprintf(stderr, "bonkeroo: the input bindings cannot be used; not starting\n");
        return 2;
    }
    // The player's own changes stand over them; a wrong file of theirs costs only those changes.
    rt.actions().SetBindings(engine::PlayerBindings::Load(bindings, engine::PlayerBindings::FileIn(config.dataDir)));

    // Commands are registered before the script is loaded, and the script is loaded before the
    // platform is made, so one that fails to load ends the run before a window opens.
    std::unique_ptr<ScriptRunner> script;
    if (!o.script.empty()) {
        RegisterGameCommands();
        RegisterInputCommands();
        script = std::make_unique<ScriptRunner>(rt, o.fps);
        std::string error;
        if (!script->LoadFile(o.script, error)) {
            std::fprintf(stderr, "bonkeroo: %s\n", error.c_str());
            return 2;
        }
    }

    std::string error;
    auto platform = MakePlatform(rt, o, error);
    if (!platform) {
        std::fprintf(stderr, "bonkeroo: %s\n", error.c_str());
        return 2;
    }
    if (int status = ChooseLanguage(rt, o); status != 0) return status;

    // front() on an empty list is undefined, so the run stops here, even when a scene was named.
    if (rt.scenes().buildList().empty()) return 2;
    std::string first = o.scene.empty() ? rt.scenes().buildList().front().name : o.scene;
    if (!rt.scenes().LoadSceneNow(first)) {
        std::fprintf(stderr, "bonkeroo: cannot start in scene \"%s\" (see --list-scenes)\n", first.c_str());
        return 2;
    }

    size_t nextShot = 0;
    auto shots = o.screenshots;
    // The loop walks the pictures with a single index, which works only if they are in time order.
    // The sort is done on a copy because the options are const.
    std::sort(shots.begin(), shots.end(), [](auto& a, auto& b) { return a.seconds < b.seconds; });
    int status = 0;
    while (!rt.quitRequested()) {
        if (script) {
            auto s = script->BeforeFrame();
            if (s == ScriptRunner::Status::Failed) {
                std::fprintf(stderr, "bonkeroo: %s\n", script->failure().c_str());
                status = 1;
                break;
            }
            // Any status other than Running or Failed ends the run with 0.
            if (s != ScriptRunner::Status::Running) break;
        }
        if (!platform->BeginFrame(rt)) break;
        rt.Step(platform->FrameTime());
        // All pictures due by now are taken in this frame. The small allowance covers rounding:
        // sixty steps of 1/60 may add up to just under 1.0, and a picture due at 1 s would
        // otherwise slip a frame. The index moves on even after a failure, so none is tried twice.
        while (nextShot < shots.size() && rt.time.unscaledTime + 1e-9 >= shots[nextShot].seconds) {
            if (!platform->Screenshot(shots[nextShot].file))
                engine::Log::Warning("No screenshot in this mode: " + shots[nextShot].file);
            ++nextShot;
        }
        if (script) {
            for (const std::string& file : script->screenshotRequests())
                if (!platform->Screenshot(file)) engine::Log::Warning("No screenshot in this mode: " + file);
            // Emptied once served, or the same files would be written again next frame.
            script->screenshotRequests().clear();
        }
        platform->EndFrame(rt);
        if (script) script->AfterFrame();
        // Pictures without a script: the run is there for them alone.
        else if (!shots.empty() && nextShot == shots.size()) break;
    }
    return status;
}

}  // namespace app
