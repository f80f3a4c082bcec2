#pragma once
#include <filesystem>
#include <string>

#include "engine/storage/StoreFiles.h"

namespace engine {

// Puts `text` in `file` so that a crash leaves either the old file or the new one: a temporary
// file of its own beside it, written, synced and renamed over, then the folder synced. On
// failure the old file is as it was and `failure` says which step failed and why.
// Before writing, the temporaries of `file` that earlier saves left go (RemoveStaleTemporaries).
bool WriteDurably(StoreFiles& files, const std::filesystem::path& file, const std::string& text, std::string& failure);

// A game killed during a save leaves its temporary behind. Removes the temporaries of `file`
// (only names WriteDurably gives) that nobody can be writing now: the copy that made one has
// ended, or it is older than any save takes (its process number may since be another's).
void RemoveStaleTemporaries(StoreFiles& files, const std::filesystem::path& file);

}  // namespace engine
