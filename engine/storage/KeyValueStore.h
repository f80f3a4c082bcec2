#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace engine {

// Durable string/float store in the user's data folder. Every Flush writes a temporary file,
// syncs it and renames it over the old one. A damaged file is set aside, reported, and the
// store starts from defaults.
class KeyValueStore {
public:
    explicit KeyValueStore(std::filesystem::path file);

    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    bool HasKey(const std::string& key) const;
    void SetString(const std::string& key, const std::string& value);
    void SetFloat(const std::string& key, float value);
    void DeleteKey(const std::string& key);
    bool Flush();

    const std::filesystem::path& file() const { return file_; }

private:
    void Load();
    std::filesystem::path file_;
    std::map<std::string, std::string> strings_;
    std::map<std::string, float> floats_;
};

// Default data folder: $XDG_DATA_HOME/<app> or ~/.local/share/<app>.
std::filesystem::path DefaultDataDir(const std::string& app);

}  // namespace engine
