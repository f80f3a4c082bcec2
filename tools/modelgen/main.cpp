// modelgen RECIPE.json OUT.gltf [TEXTURES]: builds one model, with its joints and clips, from its
// recipe; its materials' textures come from the folder TEXTURES (default: the recipe's folder).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "GltfWriter.h"
#include "Recipe.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: modelgen RECIPE.json OUT.gltf [TEXTURES]\n");
        return 2;
    }
    modelgen::Recipe recipe;
    std::string error, text;
    if (!modelgen::ReadRecipe(argv[1], recipe, error)) {
        std::fprintf(stderr, "modelgen: %s\n", error.c_str());
        return 1;
    }
    std::filesystem::path recipeFile(argv[1]);
    std::filesystem::path textures = argc == 4 ? std::filesystem::path(argv[3]) : recipeFile.parent_path();
    if (!modelgen::WriteGltf(recipe, recipeFile.stem().string(), textures, text, error)) {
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
