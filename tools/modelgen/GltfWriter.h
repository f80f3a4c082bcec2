#pragma once
#include <filesystem>
#include <string>

#include "Recipe.h"

namespace modelgen {

// The recipe as glTF 2.0 text with its buffer embedded: one skinned mesh (a primitive per
// material, every vertex wholly on its part's joint), the joints as nodes, one animation per
// clip. glTF is right-handed, so x is mirrored on the way out. A material's texture is read from
// `textures` (<name>.png) and embedded in the buffer. The same recipe and pictures give the same text.
bool WriteGltf(const Recipe& recipe, const std::string& name, const std::filesystem::path& textures, std::string& out,
               std::string& error);

}  // namespace modelgen
