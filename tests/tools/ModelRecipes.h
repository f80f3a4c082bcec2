#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A small body for the model tool's tests: two arms that wave, an eyelid that rests almost shut.
inline const char* kWaverRecipe = R"({
  "materials": [{"name": "red", "color": "#FF0000"}, {"name": "blue", "color": "#0000FF"}],
  "joints": [
    {"name": "Hips", "position": [0, 1, 0]},
    {"name": "Arm.L", "parent": "Hips", "position": [-0.2, 0.3, 0], "mirror": true},
    {"name": "Lid", "parent": "Hips", "position": [0, 0.5, 0], "scale": [1, 0.1, 1]}
  ],
  "parts": [
    {"shape": "box", "joint": "Hips", "material": "red"},
    {"shape": "lathe", "joint": "Arm.L", "material": "blue", "points": [[0, 0], [0.05, 0], [0.05, -0.5], [0, -0.5]], "mirror": true},
    {"shape": "extrude", "joint": "Lid", "material": "red", "points": [[0, 0], [0.1, 0], [0.05, 0.1]], "scale": [1, 1, 0.02]}
  ],
  "clips": [
    {"name": "Wave", "length": 1, "tracks": [
      {"joint": "Arm.L", "path": "rotation", "keys": [[0, 0, 0, 0], [0.5, 0, 0, -90]], "mirror": true}]},
    {"name": "Blink", "length": 2, "tracks": [{"joint": "Lid", "path": "scale", "keys": [[0, 1, 0.1, 1], [1, 1, 1, 1]]}]}
  ]
})";

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the model tool (its textures from `textures`, or beside the recipe); its messages land in
// `messages`. The exit status.
inline int RunModelgen(const std::filesystem::path& recipe, const std::filesystem::path& out, std::string& messages,
                       const std::filesystem::path& textures = {}) {
    auto log = out.string() + ".log";
    std::string cmd = std::string("\"") + BONKEROO_MODELGEN + "\" \"" + recipe.string() + "\" \"" + out.string() + "\"" +
                      (textures.empty() ? "" : " \"" + textures.string() + "\"") + " 2>\"" + log + "\"";
    int status = std::system(cmd.c_str());
    messages = ReadBytes(log);
    std::filesystem::remove(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
