#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// Mono 16-bit PCM WAV: a header and the samples, nothing else (no dates, no names).
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate);

}  // namespace soundgen

namespace soundgen {

// Where take `take` (1 up) of the clip at `path` goes: "x.wav" gives "x_2.wav" for take 1.
inline std::string TakeFile(const std::string& path, int take) {
    std::string stem = path.size() > 4 && path.ends_with(".wav") ? path.substr(0, path.size() - 4) : path;
    return stem + "_" + std::to_string(take + 1) + ".wav";
}

}  // namespace soundgen
