#pragma once
#include <string>

#include "Recipe.h"

namespace modelgen {

// The recipe as glTF 2.0 text with its buffer embedded: one skinned mesh (a primitive per
// material, every vertex wholly on its part's joint), the joints as nodes, one animation per
// clip. glTF is right-handed, so x is mirrored on the way out. The same recipe gives the same text.
bool WriteGltf(const Recipe& recipe, const std::string& name, std::string& out, std::string& error);

}  // namespace modelgen
