#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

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

    explicit Assets(std::filesystem::path dir);
    const std::filesystem::path& dir() const { return dir_; }

    // Registers how a kind of asset is read; data types with Fields() use RegisterDataAsset.
    static void RegisterLoader(const std::string& kind, std::type_index type, Loader loader);

    std::shared_ptr<const void> Load(const std::string& kind, const std::string& name, std::string& error,
                                     std::type_index type);
    template <class T>
    std::shared_ptr<const T> Get(const std::string& name, std::string& error) {
        return std::static_pointer_cast<const T>(Load(T::AssetKind(), name, error, typeid(T)));
    }

    // Reads a JSON file under the assets folder. Names are checked: no way out of the folder.
    bool ReadJson(const std::string& relativePath, nlohmann::json& out, std::string& error) const;
    static bool IsSafeName(const std::string& name);
    std::filesystem::path PathOf(const std::string& kind, const std::string& name, const char* ext) const;

private:
    std::filesystem::path dir_;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<const void>> cache_;
};

}  // namespace engine
