#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/storage/KeyValueStore.h"

// The real game binary run as a player starts it, with its output kept.
struct GameRun {
    int status = -1;  // -1 when it did not exit by itself
    std::string output;
};

// `env` is put before the binary (e.g. "SDL_VIDEODRIVER=offscreen"); stderr is kept with stdout.
inline GameRun RunGame(const std::string& env, const std::string& args) {
    std::string cmd = env + (env.empty() ? "" : " ") + BONKEROO_BINARY + " " + args + " 2>&1";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.output.append(buf, n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

inline GameRun RunHeadless(const std::string& args) { return RunGame("", "--headless " + args); }

inline std::string TestScript(const std::string& name) { return std::string(BONKEROO_TEST_DIR) + "/scripts/" + name; }
inline std::string TestAssets(const std::string& fixture) { return std::string(BONKEROO_TEST_DIR) + "/fixtures/" + fixture; }

// The level a run left in its save, "<none>" when it saved none.
inline std::string SavedLevel(const std::filesystem::path& dataDir) {
    return engine::KeyValueStore(dataDir / "prefs.json").GetString("LEVEL", "<none>");
}
inline void SaveLevel(const std::filesystem::path& dataDir, const std::string& level) {
    engine::KeyValueStore s(dataDir / "prefs.json");
    s.SetString("LEVEL", level);
    s.Flush();
}

inline int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}
