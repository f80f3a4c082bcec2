// Any sound recipe: refused with its file, layer and field, or rendered into exactly its length
// of samples. Rendering is kept quick: a low rate, and only recipes of a few hundred events.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "fuzz/FuzzRuntime.h"
#include "tools/soundgen/Recipe.h"
#include "tools/soundgen/Synth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = fuzz::Scratch() / "recipe.json";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    soundgen::Recipe recipe;
    std::string error;
    if (!soundgen::ReadRecipe(file.string(), recipe, error)) {
        if (error.rfind(file.string(), 0) != 0) std::abort();  // the file is always named
        return 0;
    }
    int events = 0;
    for (auto& layer : recipe.layers) events += layer.count * std::max<int>(1, static_cast<int>(layer.notes.size()));
    if (events > 300) return 0;
    constexpr int kRate = 1000;
    const auto samples = soundgen::Render(recipe, 0, kRate);
    if (samples.size() != static_cast<size_t>(std::lround(recipe.length * kRate))) std::abort();
    return 0;
}
