/*
 * Picks a free name next to the file and renames to it through the caller's StoreFiles.
 */
#include "engine/storage/SetAside.h"

#include <ctime>
#include <string>

namespace engine {

std::filesystem::path SetAsideDamaged(StoreFiles& files, const std::filesystem::path& file) {
    const std::string stamp = file.string() + ".damaged-" + std::to_string(std::time(nullptr));
    std::filesystem::path aside = stamp;
    std::error_code ec;
    // exists returns false on an error, so a failed check ends the search too.
    for (int n = 1; std::filesystem::exists(aside, ec) && n < 1000; ++n) aside = stamp + "-" + std::to_string(n);
    if (files.Rename(file.c_str(), aside.c_str()) != 0) return {};
    return aside;
}

}  // namespace engine
