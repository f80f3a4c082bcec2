#pragma once
#include <cstdint>
#include <vector>

#include "Recipe.h"

namespace soundgen {

constexpr int kSampleRate = 44100;

// Mixes a recipe's layers into mono 16-bit samples: exactly length * rate of them, the loudest
// at `peak`, faded out over the last few milliseconds so that loops do not click.
std::vector<int16_t> Render(const Recipe& recipe, int sampleRate = kSampleRate);

}  // namespace soundgen
