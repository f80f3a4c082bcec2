/*
 * Finds, reads and caches named assets by kind. One table for the whole program ties a kind to a
 * C++ type and a loader; Load looks in its own cache first, then has the kind's loader build the
 * asset. A loader gets the Assets object back so it can read its file through ReadJson, as the one
 * for templates does. Failures return null or false with the reason in `error`.
 */
#include "engine/scene/Assets.h"

#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/ParseJson.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Fields.h"

namespace engine {

namespace {
struct LoaderEntry {
    std::type_index type;
    Assets::Loader loader;
};
// Being a local static, the table is built on first use, so loaders can register during static
// initialisation whatever order the source files are initialised in.
std::map<std::string, LoaderEntry>& Loaders() {
    static std::map<std::string, LoaderEntry> loaders;
    return loaders;
}

std::shared_ptr<const void> LoadTemplate(Assets& assets, const std::string& name, std::string& error) {
    auto json = std::make_shared<nlohmann::json>();
    if (!assets.ReadJson("templates/" + name + ".json", *json, error)) return nullptr;
    if (!json->is_object()) {
        error = "templates/" + name + ".json: a template is one object";
        return nullptr;
    }
    auto t = std::make_shared<TemplateAsset>();
    t->name = name;
    t->object = std::move(json);
    return t;
}

const bool templatesRegistered = [] {
    Assets::RegisterLoader("templates", typeid(TemplateAsset), LoadTemplate);
    return true;
}();
}  // namespace

Assets::Assets(std::filesystem::path dir, std::vector<std::filesystem::path> fallbacks) {
    (void)templatesRegistered;
    // The order here is the search order: ReadJson takes the first file that opens, so one in the
    // main folder hides its namesake in a fallback.
    dirs_.push_back(std::move(dir));
    for (auto& f : fallbacks) dirs_.push_back(std::move(f));
}

void Assets::RegisterLoader(const std::string& kind, std::type_index type, Loader loader) {
    // Registering a kind again replaces its loader.
    Loaders().insert_or_assign(kind, LoaderEntry{type, std::move(loader)});
}

// A name is a single path piece: slashes are refused, and so are a leading dot and two dots in a
// row, which keeps it from climbing out of a folder.
bool Assets::IsSafeName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ' ')) return false;
    return name.find("..") == std::string::npos;
}

bool Assets::IsSafePath(const std::string& path) {
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        // Each piece between slashes must pass by itself: "templates/door.json" is checked as
        // "templates" and "door.json". A leading, trailing or doubled slash gives an empty piece
        // and fails. For the last piece the count is huge, and substr stops at the end.
        if (!IsSafeName(path.substr(start, slash - start))) return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

bool Assets::Exists(const std::string& relativePath) const {
    std::error_code ec;
    // With the error code passed in, a folder that cannot be queried counts as not having the file
    // instead of throwing.
    for (auto& d : dirs_)
        if (std::filesystem::is_regular_file(d / relativePath, ec)) return true;
    return false;
}

bool Assets::ReadJson(const std::string& relativePath, nlohmann::json& out, std::string& error) const {
    if (!IsSafePath(relativePath)) {
        error = relativePath + ": not a path inside the assets folders";
        return false;
    }
    std::ifstream in;
    for (auto& d : dirs_) {
        in.clear();
        in.open(d / relativePath, std::ios::binary);
        if (in.is_open()) break;
    }
    if (!in.is_open()) {
        error = relativePath + ": cannot open file";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string why;
    if (!ParseJson(ss.str(), out, why)) {
        error = relativePath + ": malformed JSON: " + why;
        return false;
    }
    return true;
}

std::shared_ptr<const void> Assets::Load(const std::string& kind, const std::string& name, std::string& error,
                                         std::type_index type) {
    if (!IsSafeName(name)) {
        error = "asset name \"" + name + "\" is not a plain name";
        return nullptr;
    }
    auto key = std::make_pair(kind, name);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto lit = Loaders().find(kind);
    if (lit == Loaders().end()) {
        error = "no loader for assets of kind \"" + kind + "\"";
        return nullptr;
    }
    if (lit->second.type != type) {
        error = "asset kind \"" + kind + "\" holds another type";
        return nullptr;
    }
    auto asset = lit->second.loader(*this, name, error);
    // Only successes are kept, so a failed asset is tried again at the next call, while a loaded
    // one is shared by later callers.
    if (asset) cache_[key] = asset;
    return asset;
}

bool LoadAssetInto(const std::string& kind, const std::string& name, std::shared_ptr<const void>& out,
                   std::string& error, const std::type_info& type) {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) {
        error = "no runtime to load assets";
        return false;
    }
    // On failure `out` is overwritten with null, so the caller's previous asset is not kept.
    out = rt->assets().Load(kind, name, error, type);
    return out != nullptr;
}

}  // namespace engine
