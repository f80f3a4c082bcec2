#pragma once
#include <filesystem>
#include <string>

namespace engine {

// A sound clip. Its length comes from its recipe (assets/sounds/<name>.json), which the sound
// tool also builds the WAV file from, so the story can wait on it without a sound device.
struct AudioClip {
    static const char* AssetKind() { return "sounds"; }
    std::string name;
    float length = 0;
    std::filesystem::path wavFile;
};

}  // namespace engine
