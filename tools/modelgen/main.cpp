// modelgen RECIPE.json OUT.gltf: builds one model, with its joints and clips, from its recipe.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "GltfWriter.h"
#include "Recipe.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: modelgen RECIPE.json OUT.gltf\n");
        return 2;
    }
    modelgen::Recipe recipe;
    std::string error, text;
    if (!modelgen::ReadRecipe(argv[1], recipe, error)) {
        std::fprintf(stderr, "modelgen: %s\n", error.c_str());
        return 1;
    }
    if (!modelgen::WriteGltf(recipe, std::filesystem::path(argv[1]).stem().string(), text, error)) {
        std::fprintf(stderr, "modelgen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    if (!(out << text) || !out.flush()) {
        std::fprintf(stderr, "modelgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
