#pragma once
#include <cstdint>

// Which cereal is in a bowl.
enum class CerealType : int32_t {
    BONKEROO = 0,
    HEALTHY = 1,
};

inline const char* ToString(CerealType type) {
    switch (type) {
        case CerealType::BONKEROO: return "BONKEROO";
        case CerealType::HEALTHY: return "HEALTHY";
    }
    return "UNKNOWN";
}
