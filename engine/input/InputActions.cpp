#include "engine/input/InputActions.h"

#include <cmath>

namespace engine {

float InputActions::GetAxis(std::string_view axis) const {
    auto it = axes_.find(axis);
    return it == axes_.end() ? 0.0f : it->second;
}

float InputActions::GetAxisRaw(std::string_view axis) const {
    float v = GetAxis(axis);
    if (std::abs(v) < 1e-6f) return 0;
    return v;
}

}  // namespace engine
