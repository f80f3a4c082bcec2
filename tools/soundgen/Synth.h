#pragma once
#include <cstdint>
#include <vector>

#include "Recipe.h"

namespace soundgen {

constexpr int kSampleRate = 44100;

// Mixes a recipe's layers into mono 16-bit samples: exactly length * rate of them, the loudest
// at `peak`. A one-shot fades out over its last few milliseconds; a loop's sounds that run past
// the end carry on from its start. `variant` 0 is the recipe itself, the others its takes.
std::vector<int16_t> Render(const Recipe& recipe, int variant = 0, int sampleRate = kSampleRate);

}  // namespace soundgen
