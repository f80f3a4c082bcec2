#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/storage/StoreFiles.h"

namespace engine {

// Durable string/float store in the user's data folder. Every Flush writes a temporary file of
// its own, syncs it and renames it over the old one; a failed flush leaves the old file as it
// was, and the temporary a killed game left goes at the next start. A damaged file is set
// aside, reported, and the store starts from defaults; a value of the wrong type loses only its
// own key. A file that exists but cannot be read is left alone, and nothing is saved over it.
class KeyValueStore {
public:
    explicit KeyValueStore(std::filesystem::path file, std::shared_ptr<StoreFiles> files = nullptr);

    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    bool HasKey(const std::string& key) const;
    void SetString(const std::string& key, const std::string& value);
    void SetFloat(const std::string& key, float value);
    void DeleteKey(const std::string& key);
    // True when the values are on permanent storage.
    bool Flush();

    const std::filesystem::path& file() const { return file_; }

private:
    enum class ReadResult { Missing, Read, Failed };
    ReadResult ReadFile(std::string& text, std::string& error);
    void Load();
    void ReadValues(const nlohmann::json& doc);
    void SetAside(const std::string& why);

    std::filesystem::path file_;
    std::shared_ptr<StoreFiles> files_;
    bool unreadable_ = false;
    std::map<std::string, std::string> strings_;
    std::map<std::string, float> floats_;
};

// Default data folder: $XDG_DATA_HOME/<app> or ~/.local/share/<app>.
std::filesystem::path DefaultDataDir(const std::string& app);

}  // namespace engine
