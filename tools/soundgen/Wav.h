#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// Mono 16-bit PCM WAV: a header and the samples, nothing else (no dates, no names).
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate);

}  // namespace soundgen
