// soundgen RECIPE.json OUT.wav: builds one sound clip from its recipe.
#include <cstdio>
#include <string>

#include "Recipe.h"
#include "Synth.h"
#include "Wav.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundgen RECIPE.json OUT.wav\n");
        return 2;
    }
    soundgen::Recipe recipe;
    std::string error;
    if (!soundgen::ReadRecipe(argv[1], recipe, error)) {
        std::fprintf(stderr, "soundgen: %s\n", error.c_str());
        return 1;
    }
    if (!soundgen::WriteWav(argv[2], soundgen::Render(recipe), soundgen::kSampleRate)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
