/*
 * Holds settings in two maps, one for texts and one for numbers, filled once by the constructor
 * and changed only in memory until Flush writes both out whole. Loading has three bad outcomes
 * that are kept apart: a missing file means defaults, a file that cannot be read blocks later
 * saves through unreadable_, and a damaged one is set aside so that saving can go on. An empty
 * path gives a store that lives in memory only.
 */
#include "engine/storage/KeyValueStore.h"

#include <fcntl.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/ParseJson.h"
#include "engine/storage/DurableWrite.h"
#include "engine/storage/SetAside.h"

namespace engine {

using nlohmann::json;

namespace {
// Far more than three settings need; a larger file is not ours.
constexpr size_t kMaxFileSize = 1 << 20;

std::string Reason(int error) { return std::strerror(error); }
}  // namespace

// A null `files` is replaced by a plain StoreFiles, so files_ can be used without a test from here
// on.
KeyValueStore::KeyValueStore(std::filesystem::path file, std::shared_ptr<StoreFiles> files)
    : file_(std::move(file)), files_(files ? std::move(files) : std::make_shared<StoreFiles>()) {
    if (!file_.empty()) RemoveStaleTemporaries(*files_, file_);
    Load();
}

// Appends the file's contents to `text`. Only ENOENT counts as missing; another error, such as
// denied permission, is a failure, because a file may well be there.
KeyValueStore::ReadResult KeyValueStore::ReadFile(std::string& text, std::string& error) {
    int fd = files_->Open(file_.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        error = Reason(errno);
        return ReadResult::Failed;
    }
    char buffer[4096];
    ReadResult result = ReadResult::Read;
    for (;;) {
        ssize_t n = files_->Read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The reason is taken before Close, which could change errno.
            error = Reason(errno);
            result = ReadResult::Failed;
            break;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
        // Stops soon after the limit, so a huge file costs at most one extra buffer of 4096 bytes.
        // The result is still Read; Load sees the size and sets the file aside.
        if (text.size() > kMaxFileSize) break;
    }
    files_->Close(fd);
    return result;
}

void KeyValueStore::Load() {
    if (file_.empty()) return;
    std::string text, error;
    switch (ReadFile(text, error)) {
        case ReadResult::Missing: return;
        case ReadResult::Failed:
            // The contents may be intact, so Flush must not replace them. The flag is not cleared
            // again while this store lives.
            unreadable_ = true;
            Log::Error("Saved settings in " + file_.string() + " could not be read (" + error +
                       "); left as they are, starting from defaults, and nothing is saved over them");
            return;
        case ReadResult::Read: break;
    }
    // A file of exactly 1048576 bytes is still accepted.
    if (text.size() > kMaxFileSize) return SetAside("larger than " + std::to_string(kMaxFileSize) + " bytes");
    json doc;
    if (!ParseJson(text, doc, error)) return SetAside(error);
    if (!doc.is_object()) return SetAside("not an object");
    ReadValues(doc);
}

// Walks the document in place: it is only ever read, never copied.
void KeyValueStore::ReadValues(const json& doc) {
    auto drop = [this](const std::string& what) {
        Log::Warning("Saved settings in " + file_.string() + ": " + what + "; the default is used instead");
    };
    for (const char* section : {"strings", "floats"}) {
        auto it = doc.find(section);
        if (it == doc.end()) continue;
        if (!it->is_object()) {
            drop(std::string("\"") + section + "\" is not an object");
            continue;
        }
        const bool strings = std::string_view(section) == "strings";
        for (auto& [key, value] : it->items()) {
            float number = 0;
            if (strings && value.is_string()) strings_[key] = value.get<std::string>();
            else if (!strings && JsonFloat(value, number)) floats_[key] = number;
            else drop("\"" + key + "\" is not " + (strings ? "a text" : "a number"));
        }
    }
}

// Both maps are still empty when this is called, which is what starting from defaults amounts to.
// unreadable_ stays false, so a later Flush may write a new file.
void KeyValueStore::SetAside(const std::string& why) {
    const std::filesystem::path aside = SetAsideDamaged(*files_, file_);
    if (!aside.empty())
        Log::Error("Saved settings in " + file_.string() + " are damaged (" + why + "); kept as " + aside.string() +
                   ", starting from defaults");
    else
        Log::Error("Saved settings in " + file_.string() + " are damaged (" + why + ") and could not be set aside (" +
                   Reason(errno) + "); starting from defaults");
}

// A key stored as a number counts as absent here and gives the fallback; GetFloat treats texts the
// same way.
std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = strings_.find(key);
    return it == strings_.end() ? fallback : it->second;
}

float KeyValueStore::GetFloat(const std::string& key, float fallback) const {
    auto it = floats_.find(key);
    return it == floats_.end() ? fallback : it->second;
}

bool KeyValueStore::HasKey(const std::string& key) const { return strings_.count(key) || floats_.count(key); }

// Removes the key from the other map first, so a setting that changes its type does not end up in
// both sections of the file.
void KeyValueStore::SetString(const std::string& key, const std::string& value) {
    floats_.erase(key);
    strings_[key] = value;
}

void KeyValueStore::SetFloat(const std::string& key, float value) {
    // The file cannot hold NaN or infinity.
    if (!std::isfinite(value)) {
        Log::Warning("Setting \"" + key + "\" is not a finite number; not kept");
        // Returns before either map is touched, so an earlier value of the key survives.
        return;
    }
    strings_.erase(key);
    floats_[key] = value;
}

void KeyValueStore::DeleteKey(const std::string& key) {
    strings_.erase(key);
    floats_.erase(key);
}

// Writes the complete contents each time and returns true only once the new file is in place.
// After a failure the maps are unchanged, so the call can be repeated. A store without a file
// returns false and logs nothing.
bool KeyValueStore::Flush() {
    if (file_.empty()) return false;
    if (unreadable_) {
        Log::Error("Could not save settings to " + file_.string() + ": it could not be read at start, so it is kept");
        return false;
    }
    // Pairs that begin with a text make nlohmann build an object. An empty map becomes {}, so both
    // sections that ReadValues looks for are present.
    const std::string text = json{{"strings", strings_}, {"floats", floats_}}.dump(2) + "\n";
    std::string failure;
    if (!WriteDurably(*files_, file_, text, failure)) {
        Log::Error("Could not save settings to " + file_.string() + " (" + failure + ")");
        return false;
    }
    return true;
}

// Only puts the path together; the folder need not exist. A variable that is set but empty counts
// as unset. With no XDG_DATA_HOME, HOME=/home/u and app "demo", the result is
// /home/u/.local/share/demo; with neither it is ./demo.
std::filesystem::path DefaultDataDir(const std::string& app) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / app;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / app;
    return std::filesystem::path(".") / app;
}

}  // namespace engine
