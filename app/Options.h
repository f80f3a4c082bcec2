#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace app {

struct Screenshot {
    double seconds;
    std::string file;
};

struct Options {
    bool headless = false;
    int fps = 60;
    std::optional<unsigned long long> seed;
    std::string dataDir;
    std::vector<std::string> assetsDirs;  // searched in order, before the game's own
    std::string scene;
    bool dev = false;
    std::string script;
    std::string logFile;
    bool listScenes = false;
    bool checkScenes = false;
    bool fullscreen = false;
    std::optional<glm::ivec2> window;  // --window WxH, over the size kept in the settings
    bool gles = false;
    std::string language;  // a code of assets/strings/languages.json, over the saved choice
    std::vector<Screenshot> screenshots;
    bool help = false;
    bool version = false;
};

// Parses the command line. On a mistake returns nothing and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string Usage();
std::string VersionLine();

}  // namespace app
