#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Copies, dumps and comparisons of a document recurse once per level, so every file we read is
// refused beyond this depth before anything walks it. Our deepest file has 14 levels.
constexpr int kMaxJsonDepth = 64;

// Parses `text` into `out`; false with the reason in `error` for malformed or too deep text.
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error);

// A number as a float: finite and within the float range (a double beyond it has no float).
bool JsonFloat(const nlohmann::json& j, float& out);
// A whole number that an int holds.
bool JsonInt(const nlohmann::json& j, int& out);

}  // namespace engine
