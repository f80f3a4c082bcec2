// soundgen RECIPE.json OUT.wav: builds one sound clip from its recipe; a recipe with takes also
// writes OUT_2.wav, OUT_3.wav... beside it.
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
    std::string out = argv[2];
    for (int take = 0; take < recipe.variations.count; ++take) {
        std::string path = take == 0 ? out : soundgen::TakeFile(out, take);
        if (!soundgen::WriteWav(path, soundgen::Render(recipe, take), soundgen::kSampleRate)) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
