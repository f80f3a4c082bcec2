/*
 * Reads the player's changes over the default bindings and writes them back as differences from
 * those defaults. Saving stores only changed entries, so an entry the player never touched follows
 * the defaults of the next load. Loading is all or nothing: one error anywhere gives the defaults
 * back, and both outcomes are logged.
 */
#include "engine/input/PlayerBindings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/ParseJson.h"
#include "engine/storage/DurableWrite.h"
#include "engine/storage/SetAside.h"

namespace engine {

namespace {
// A few hundred bytes say everything a player can change; a larger file is not ours.
constexpr std::uintmax_t kMaxBindingsFileSize = 1 << 20;

// The file's text, or false with the reason.
bool ReadText(const std::filesystem::path& file, std::string& text, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        why = "not a file";
        return false;
    }
    // On failure file_size returns the largest value, so the size test is true as well; `ec` then
    // decides which reason is given.
    if (std::filesystem::file_size(file, ec) > kMaxBindingsFileSize || ec) {
        why = ec ? ec.message() : "larger than " + std::to_string(kMaxBindingsFileSize) + " bytes";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    // A file that could not be opened also ends up here, because opening it set the stream's fail
    // bit.
    if (!in.good() && !in.eof()) {
        why = "cannot be read";
        return false;
    }
    text = all.str();
    return true;
}
}  // namespace

InputBindings PlayerBindings::Load(const InputBindings& defaults, const std::filesystem::path& file,
                                   std::shared_ptr<StoreFiles> files) {
    std::error_code ec;
    // Only a file that is surely absent is passed over quietly. If the check itself fails, loading
    // goes on so that ReadText reports a reason.
    if (!std::filesystem::exists(file, ec) && !ec) return defaults;
    const std::string name = file.filename().string();
    std::string text, why;
    nlohmann::json doc;
    std::vector<std::string> errors;
    InputBindings bindings = defaults;
    if (!ReadText(file, text, why)) errors.push_back(name + ": " + why);
    else if (!ParseJson(text, doc, why)) errors.push_back(name + ": malformed JSON: " + why);
    else InputBindings::Override(doc, name, bindings, errors);
    if (errors.empty()) {
        Log::Info("Player bindings read from " + file.string());
        return bindings;
    }
    std::string all;
    for (const std::string& e : errors) all += (all.empty() ? "" : "; ") + e;
    if (!files) files = std::make_shared<StoreFiles>();
    const std::filesystem::path aside =
        std::filesystem::is_regular_file(file, ec) ? SetAsideDamaged(*files, file) : std::filesystem::path();
    Log::Error("Player bindings in " + file.string() + " are not used (" + all + ")" +
               (aside.empty() ? "" : "; kept as " + aside.string()) + "; playing with the default bindings");
    return defaults;
}

bool PlayerBindings::Save(const InputBindings& defaults, const InputBindings& current, const std::filesystem::path& file,
                          std::shared_ptr<StoreFiles> files) {
    if (!files) files = std::make_shared<StoreFiles>();
    std::string failure;
    if (WriteDurably(*files, file, current.ChangesFrom(defaults).dump(2) + "\n", failure)) return true;
    Log::Error("Could not save the player bindings to " + file.string() + " (" + failure + ")");
    return false;
}

}  // namespace engine
