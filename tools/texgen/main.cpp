// texgen RECIPE.json OUT.png: paints one texture from its recipe
// ({"size": 64, "seed": 1, "steps": [{"op": ...}, ...]}, see Paint.h).
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Image.h"
#include "Paint.h"

// Reads the recipe, checks its size and step list, then applies the steps in order to one seeded
// image. The PNG is written only after every step has succeeded, so a failing step leaves the
// output file untouched. Returns 2 for wrong usage and 1 for a reported failure.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: texgen RECIPE.json OUT.png\n");
        return 2;
    }
    nlohmann::json recipe;
    try {
        std::ifstream in(argv[1]);
        // A file that can't be opened also ends up in the catch, as a parse error on empty input.
        recipe = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "texgen: %s: %s\n", argv[1], e.what());
        return 1;
    }
    int size = recipe.value("size", 64);
    if (size < 4 || size > 256 || !recipe.contains("steps") || !recipe["steps"].is_array()) {
        std::fprintf(stderr, "texgen: %s: needs a size of 4..256 and a list of steps\n", argv[1]);
        return 1;
    }
    texgen::Image image(size, recipe.value("seed", 1u));
    for (size_t i = 0; i < recipe["steps"].size(); ++i) {
        // Fresh for each step, because Paint takes any text in it as failure.
        std::string error;
        if (!texgen::Paint(image, recipe["steps"][i], error)) {
            std::fprintf(stderr, "texgen: %s: step %zu: %s\n", argv[1], i + 1, error.c_str());
            return 1;
        }
    }
    if (!image.WritePng(argv[2])) {
        std::fprintf(stderr, "texgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
