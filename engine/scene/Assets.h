#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// A template (prefab): one object description, instantiated at run time.
struct TemplateAsset {
    static const char* AssetKind() { return "templates"; }
    std::string name;
    std::shared_ptr<const nlohmann::json> object;
};

// Named data assets under the assets folder: assets/<kind>/<name>.json, loaded once and shared.
class Assets {
public:
    using Loader = std::function<std::shared_ptr<const void>(Assets&, const std::string& name, std::string& error)>;

    // Files are looked for in `dir`, then in each fallback (a test folder over the game's own).
    explicit Assets(std::filesystem::path dir, std::vector<std::filesystem::path> fallbacks = {});
    const std::filesystem::path& dir() const { return dirs_.front(); }

    // Registers how a kind of asset is read; data types with Fields() use RegisterDataAsset.
    static void RegisterLoader(const std::string& kind, std::type_index type, Loader loader);

    std::shared_ptr<const void> Load(const std::string& kind, const std::string& name, std::string& error,
                                     std::type_index type);
    template <class T>
    std::shared_ptr<const T> Get(const std::string& name, std::string& error) {
        return std::static_pointer_cast<const T>(Load(T::AssetKind(), name, error, typeid(T)));
    }

    // Reads a JSON file under the assets folders. Names are checked: no way out of the folder.
    bool ReadJson(const std::string& relativePath, nlohmann::json& out, std::string& error) const;
    static bool IsSafeName(const std::string& name);
    // Plain names joined by '/': relative, and never climbing out.
    static bool IsSafePath(const std::string& path);
    bool Exists(const std::string& relativePath) const;

private:
    std::vector<std::filesystem::path> dirs_;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<const void>> cache_;
};

}  // namespace engine
