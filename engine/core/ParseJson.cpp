/*
 * Parses JSON text under a depth limit and reads numbers from it with range checks. A refusal
 * returns false, and the number readers then leave their output untouched.
 */
#include "engine/core/ParseJson.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

namespace {
struct TooDeep {};
}  // namespace

bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error) {
    using nlohmann::json;
    // The parser itself keeps its own stack; the callback stops it before the document grows deep.
    json::parser_callback_t limit = [](int depth, json::parse_event_t event, json&) {
        // The depth counts containers already open, 0 for the outermost, so 64 nested ones pass
        // and the 65th throws.
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth)
            throw TooDeep{};
        return true;
    };
    try {
        out = json::parse(text, limit);
    } catch (const TooDeep&) {
        error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    } catch (const json::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

bool JsonFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Tested as a double, since converting an out-of-range one to float is undefined.
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool JsonInt(const nlohmann::json& j, int& out) {
    // Unsigned comes first because is_number_integer accepts it too, and a value beyond int64
    // would wrap there: 2^64 - 1 would read as -1 and pass.
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    } else if (j.is_number_integer()) {
        const std::int64_t v = j.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    } else {
        return false;
    }
    out = j.get<int>();
    return true;
}

}  // namespace engine
