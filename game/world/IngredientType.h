#pragma once
#include <cstdint>

// What goes into a bowl. Numbered apart from CerealType: map through the bowl, never cast.
enum class IngredientType : int32_t {
    MILK = 0,
    CEREAL_BONKEROO = 1,
    CEREAL_HEALTHY = 2,
};

// The member name, as the log lines write it.
inline const char* ToString(IngredientType type) {
    switch (type) {
        case IngredientType::MILK: return "MILK";
        case IngredientType::CEREAL_BONKEROO: return "CEREAL_BONKEROO";
        case IngredientType::CEREAL_HEALTHY: return "CEREAL_HEALTHY";
    }
    return "UNKNOWN";
}
