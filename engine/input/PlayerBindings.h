#pragma once
#include <filesystem>
#include <memory>

#include "engine/input/InputBindings.h"
#include "engine/storage/StoreFiles.h"

namespace engine {

// The player's own bindings: a file in the data folder in the form of the shipped one, whose
// entries (an action or an axis with all its sources) replace the shipped entries of that name.
struct PlayerBindings {
    static std::filesystem::path FileIn(const std::filesystem::path& dataDir) { return dataDir / "bindings.json"; }

    // `defaults` with the file's entries over them. No file: the defaults. A file that cannot be
    // read, or has any mistake, counts for nothing: the defaults, an error line says why, and the
    // file is set aside beside itself so the next change of controls does not overwrite it.
    static InputBindings Load(const InputBindings& defaults, const std::filesystem::path& file,
                              std::shared_ptr<StoreFiles> files = nullptr);
    // Writes the entries of `current` that differ from `defaults`, as the settings are written
    // (a crash leaves the old file or the new one); false, with an error line, when it could not.
    static bool Save(const InputBindings& defaults, const InputBindings& current, const std::filesystem::path& file,
                     std::shared_ptr<StoreFiles> files = nullptr);
};

}  // namespace engine
