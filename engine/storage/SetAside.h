#pragma once
#include <filesystem>

#include "engine/storage/StoreFiles.h"

namespace engine {

// Moves a saved file that cannot be used out of the way, beside it, so the next save does not
// overwrite what the player may still want back: `<file>.damaged-<seconds>`, with `-<n>` after it
// when one of that second exists. The new name, or empty (errno says why) when it could not move.
std::filesystem::path SetAsideDamaged(StoreFiles& files, const std::filesystem::path& file);

}  // namespace engine
