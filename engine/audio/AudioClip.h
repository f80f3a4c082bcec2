#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// A sound clip. Its length comes from its recipe (assets/sounds/<name>.json), which the sound
// tool also builds the WAV files from, so the story can wait on it without a sound device.
// A clip heard again and again has several takes of that one length; each play picks one that
// differs from the last and strays a little in pitch and level.
struct AudioClip {
    static const char* AssetKind() { return "sounds"; }
    std::string name;
    float length = 0;
    std::filesystem::path wavFile;             // the first take
    std::vector<std::filesystem::path> takes;  // every take, the first included
    float pitchRange = 0;                      // a play's pitch strays up to this fraction either way
    float levelRange = 0;                      // and its level this fraction
};

}  // namespace engine
