#pragma once
#include <filesystem>
#include <string>

#include "engine/storage/StoreFiles.h"

namespace engine {

// Puts `text` in `file` so that a crash leaves either the old file or the new one: a temporary
// file of its own beside it, written, synced and renamed over, then the folder synced. On
// failure the old file is as it was and `failure` says which step failed and why.
bool WriteDurably(StoreFiles& files, const std::filesystem::path& file, const std::string& text, std::string& failure);

}  // namespace engine
