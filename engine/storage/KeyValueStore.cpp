#include "engine/storage/KeyValueStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

using nlohmann::json;

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void KeyValueStore::Load() {
    std::error_code ec;
    if (file_.empty() || !std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        json doc = json::parse(ss.str());
        if (!doc.is_object()) throw std::runtime_error("not an object");
        const json strings = doc.value("strings", json::object());
        const json floats = doc.value("floats", json::object());
        for (auto& [k, v] : strings.items()) strings_[k] = v.get<std::string>();
        for (auto& [k, v] : floats.items()) floats_[k] = v.get<float>();
    } catch (const std::exception& e) {
        strings_.clear();
        floats_.clear();
        auto aside = file_;
        aside += ".damaged-" + std::to_string(std::time(nullptr));
        std::filesystem::rename(file_, aside, ec);
        Log::Error("Saved settings in " + file_.string() + " are damaged (" + e.what() + "); kept as " +
                   aside.string() + ", starting from defaults");
    }
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? fallback : it->second;
}

float KeyValueStore::GetFloat(const std::string& key, float fallback) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? fallback : it->second;
}

bool KeyValueStore::HasKey(const std::string& key) const { return strings_.count(key) || floats_.count(key); }

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    floats_.erase(key);
    strings_[key] = value;
}

void KeyValueStore::SetFloat(const std::string& key, float value) {
    // The file cannot hold NaN or infinity, and reading one back would set the whole file aside.
    if (!std::isfinite(value)) {
        Log::Warning("Setting \"" + key + "\" is not a finite number; not kept");
        return;
    }
    strings_.erase(key);
    floats_[key] = value;
}

void KeyValueStore::DeleteKey(const std::string& key) {
    strings_.erase(key);
    floats_.erase(key);
}

bool KeyValueStore::Flush() {
    if (file_.empty()) return false;
    json doc = {{"strings", strings_}, {"floats", floats_}};
    std::string text = doc.dump(2) + "\n";
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    auto tmp = file_;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
    }
    if (ok) ok = ::rename(tmp.c_str(), file_.c_str()) == 0;
    if (ok) {
        // Make the rename itself durable.
        int dir = ::open(file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    } else {
        Log::Error("Could not save settings to " + file_.string());
    }
    return ok;
}

std::filesystem::path DefaultDataDir(const std::string& app) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / app;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / app;
    return std::filesystem::path(".") / app;
}

}  // namespace engine
