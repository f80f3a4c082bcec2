#pragma once
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/ParseJson.h"
#include "engine/core/Runtime.h"
#include "engine/scene/JsonFields.h"

// What the harnesses share: one headless runtime over the game's own assets (made on first use
// and kept for the whole run), and a scratch folder of this process's own.
namespace fuzz {

struct ScratchDir {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("bonkeroo-fuzz-" + std::to_string(::getpid()));
    ScratchDir() { std::filesystem::create_directories(path); }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

inline const std::filesystem::path& Scratch() {
    static const ScratchDir dir;
    return dir.path;
}

inline engine::Runtime& TheRuntime() {
    static engine::Runtime* rt = [] {
        engine::RuntimeConfig c;
        c.assetsDir = BONKEROO_SOURCE_ASSETS;
        c.dataDir = Scratch() / "data";
        return new engine::Runtime(c);  // kept to the end: components look it up from anywhere
    }();
    return *rt;
}

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Reads a data asset's fields from the bytes, as the asset loader does from its file.
template <class T>
bool ReadAsset(const uint8_t* data, size_t size, T& out) {
    nlohmann::json doc;
    std::string error;
    if (!engine::ParseJson(Text(data, size), doc, error)) return false;
    std::vector<std::string> errors;
    engine::JsonFieldReader r(doc, "fuzz", errors, nullptr);
    out.Fields(r);
    r.ReportUnknownKeys();
    return errors.empty();
}

}  // namespace fuzz
